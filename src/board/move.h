// A move on the board, shared by the game, the move log, the file formats and the solver.
#pragma once
#include "platform/types.h"

// A move: source column and row, target column and row (all from 1).
struct TahRec {
  Byte ox, oy, kx, ky;
  bool operator==(const TahRec&) const = default;
};
