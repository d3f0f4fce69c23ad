/*
 * Maps cells to row-by-row indices from 1 and back.
 */
#include "board/board.h"

#include "shell/globals.h"

Byte Polexy(Byte y, Byte x) {
  return Cell(x, y) != 0 ? 1 : 0;
}

Byte Zero(Byte ou) {
  return ou == 0 ? G().PoleSirka : ou;
}

Integer IndexOf(int x, int y) {
  return static_cast<Integer>((y - 1) * G().PoleSirka + x);
}

// At width 7, index 14 leaves remainder 0, so x = 7 and y = 2.
void CoordsOf(Integer index, int& x, int& y) {
  x = Zero(static_cast<Byte>(index % G().PoleSirka));
  y = (index - x) / G().PoleSirka + 1;
}
