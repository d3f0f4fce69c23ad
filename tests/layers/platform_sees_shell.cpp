// Compiled only by the layer test, which expects this include to fail:
// the platform lies below the shell.
#include "shell/globals.h"
