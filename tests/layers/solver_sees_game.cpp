// Compiled only by the layer test, which expects this include to fail:
// the solver lies below the screens.
#include "game/play.h"
