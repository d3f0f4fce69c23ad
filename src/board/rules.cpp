#include "board/rules.h"

#include "board/board.h"
#include "board/jump.h"
#include "board/render.h"
#include "shell/globals.h"

namespace {

// Code of cell (x, y), or 0 for a cell beyond the board's edge: a row never runs on into
// the next one.
Byte CodeAt(int x, int y) {
  if (x < 1 || y < 1 || x > G().PoleSirka || y > G().PoleVyska) return 0;
  return Cell(x, y);
}

}  // namespace

bool ObJeden(Byte ox, Byte oy, Byte px, Byte py) {
  // The lifted peg's own cell counts as a peg, whatever the board holds there meanwhile;
  // the target may lie off the board, so every other cell is read with its bounds checked.
  const auto peg = [&](int x, int y) { return (x == ox && y == oy) || CodeAt(x, y) == 1; };
  return board::CanJumpInto(G().PoleSirka, G().PoleVyska, px, py, board::SideOfJump(ox, oy, px, py),
                            peg);
}

bool KonecHry() {
  const int w = G().PoleSirka, h = G().PoleVyska;
  const auto peg = [](int x, int y) { return Cell(x, y) == 1; };
  for (int y = 1; y <= h; ++y) {
    for (int x = 1; x <= w; ++x) {
      if (Cell(x, y) != 2) continue;
      for (int side = 1; side <= 4; ++side)
        if (board::CanJumpInto(w, h, x, y, side, peg)) return false;
    }
  }
  return true;
}

Integer GetMeziZervik(Integer prvni, Integer druhy) {
  int ax, ay, bx, by;
  CoordsOf(prvni, ax, ay);
  CoordsOf(druhy, bx, by);
  return static_cast<Integer>((ax + bx) / 2 + G().PoleSirka * ((ay + by) / 2 - 1));
}

namespace {

// Sets (when change) and redraws the cell halfway between (ax, ay) and (bx, by).
void SetJumpedCell(Byte typ, int ax, int ay, int bx, int by, bool change) {
  const int h = (bx - ax) / 2, v = (by - ay) / 2;
  if (ay == by && change) Cell(ax + h, ay) = typ;
  if (ax == bx && change) Cell(ax, ay + v) = typ;
  PutCtverec(static_cast<Byte>(ax + h), static_cast<Byte>(ay + v), typ, 3);
}

}  // namespace

void UpravMeziZervik(Byte typ, Integer prvni, Integer druhy, bool ZasahDoPole) {
  int ax, ay, bx, by;
  CoordsOf(prvni, ax, ay);
  CoordsOf(druhy, bx, by);
  SetJumpedCell(typ, ax, ay, bx, by, ZasahDoPole);
}

void NulujObJeden(Byte typ, Byte ox, Byte oy, Byte px, Byte py) {
  SetJumpedCell(typ, ox, oy, px, py, true);
}

Integer PegCount() {
  const int n = G().PoleSirka * G().PoleVyska;
  Integer count = 0;
  for (int i = 1; i <= n; ++i)
    if ((*G().Pole)[i] == 1) ++count;
  return count;
}
