// Compiled only by the layer test, which expects this include to fail:
// the board lies below the menu.
#include "menu/menu.h"
