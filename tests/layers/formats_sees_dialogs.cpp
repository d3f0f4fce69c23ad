// Compiled only by the layer test, which expects this include to fail:
// the file formats lie below the dialogs.
#include "dialogs/dialogs.h"
