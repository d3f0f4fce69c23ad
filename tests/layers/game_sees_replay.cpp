// Compiled only by the layer test, which expects this include to fail:
// one screen does not reach into another.
#include "replay/replay.h"
