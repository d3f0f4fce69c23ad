// The jump rule, the one place that says which moves are legal: a peg jumps over a
// neighbouring peg along a row or a column into the empty hole behind it. The game, the
// end-of-game test, the replay's arrows and the solver all ask it.
#pragma once

namespace board {

// Whether a peg two cells away on side `side` of the target (kx, ky) can jump over its
// neighbour into the target, on a board of width × height cells numbered from 1. Sides: 1
// left, 2 above, 3 right, 4 below. Both cells behind the target must lie on the board and be
// pegs; isPeg(x, y) is asked only for cells on the board, the far one first, and the target
// itself is not read (the caller knows it is an empty hole).
template <class IsPeg>
constexpr bool CanJumpInto(int width, int height, int kx, int ky, int side, IsPeg&& isPeg) {
  switch (side) {
    case 1:
      return kx - 2 >= 1 && isPeg(kx - 2, ky) && isPeg(kx - 1, ky);
    case 2:
      return ky - 2 >= 1 && isPeg(kx, ky - 2) && isPeg(kx, ky - 1);
    case 3:
      return kx + 2 <= width && isPeg(kx + 2, ky) && isPeg(kx + 1, ky);
    case 4:
      return ky + 2 <= height && isPeg(kx, ky + 2) && isPeg(kx, ky + 1);
    default:
      return false;
  }
}

// The side of the target (kx, ky) on which the jumping peg (ox, oy) stands, or 0 when it does
// not stand two cells away along a row or a column.
constexpr int SideOfJump(int ox, int oy, int kx, int ky) {
  if (oy == ky && ox == kx - 2) return 1;
  if (ox == kx && oy == ky - 2) return 2;
  if (oy == ky && ox == kx + 2) return 3;
  if (ox == kx && oy == ky + 2) return 4;
  return 0;
}

}  // namespace board
