#include "board/rules.h"

#include "board/board.h"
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
  // Compared as ints: ox - 2 for ox = 1 is -1 and never equals a column.
  const int x = ox, y = oy, tx = px, ty = py;
  if (y == ty) {
    if (tx == x - 2 && CodeAt(x - 1, y) == 1) return true;
    if (tx == x + 2 && CodeAt(x + 1, y) == 1) return true;
  }
  if (x == tx) {
    if (ty == y - 2 && CodeAt(x, y - 1) == 1) return true;
    if (ty == y + 2 && CodeAt(x, y + 1) == 1) return true;
  }
  return false;
}

bool KonecHry() {
  const int w = G().PoleSirka, h = G().PoleVyska;
  for (int y = 1; y <= h; ++y) {
    for (int x = 1; x <= w; ++x) {
      if (Cell(x, y) != 1) continue;
      if (y > 2 && Cell(x, y - 2) == 2 && Cell(x, y - 1) == 1) return false;
      if (y < h - 1 && Cell(x, y + 2) == 2 && Cell(x, y + 1) == 1) return false;
      if (x > 2 && Cell(x - 2, y) == 2 && Cell(x - 1, y) == 1) return false;
      if (x < w - 1 && Cell(x + 2, y) == 2 && Cell(x + 1, y) == 1) return false;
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
