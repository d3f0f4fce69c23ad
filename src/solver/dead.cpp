// Dead positions: a peg too far from every other to be taken, and a solid block of pegs
// three wide or three tall, which cannot be cleared to one peg.
#include "solver/search.h"

namespace solver {

namespace {
struct TOkruh {
  Shortint x, y;
};
// The eight neighbours, and the twelve cells two steps away (the 5 x 5 square around a cell
// without its centre and corners).
constexpr TOkruh Ok[8] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
constexpr TOkruh OkSuper[12] = {{-2, 1}, {-2, 0}, {-2, -1}, {-1, -2}, {0, -2}, {1, -2},
                                {2, -1}, {2, 0},  {2, 1},   {1, 2},   {0, 2},  {-1, 2}};
}  // namespace

// Columns and rows are formed as unsigned bytes, so a step off the left or top edge wraps to
// a large value and fails the bound like a step off the right or bottom edge.
bool WorkingBoard::ReallySam(int x, int y) const {
  for (const TOkruh& o : OkSuper) {
    const Byte cx = static_cast<Byte>(x + o.x), cy = static_cast<Byte>(y + o.y);
    if (cx >= 1 && cx <= PoleSirka && cy >= 1 && cy <= PoleVyska && Po2[cy][cx] == 1) return false;
  }
  return true;
}

bool WorkingBoard::OsamelyZervinek() const {
  Word PocZer = 0;
  for (int y = 1; y <= PoleVyska; ++y)
    for (int x = 1; x <= PoleSirka; ++x) {
      if (Po2[y][x] != 1) continue;
      ++PocZer;
      bool Sam = true;
      for (const TOkruh& o : Ok) {
        const Byte cx = static_cast<Byte>(x + o.x), cy = static_cast<Byte>(y + o.y);
        if (cx >= 1 && cx <= PoleSirka && cy >= 1 && cy <= PoleVyska && Po2[cy][cx] == 1) {
          Sam = false;
          break;
        }
      }
      if (Sam && ReallySam(x, y)) return true;
      if (PocZer == PocetZervin) return false;  // every peg has been looked at
    }
  return false;
}

Byte WorkingBoard::TriExistVodorovne(Byte CisRad) const {
  for (int i = 1; i <= PoleSirka - 2; ++i)
    if (Peg(i, CisRad) && Peg(i + 1, CisRad) && Peg(i + 2, CisRad)) return static_cast<Byte>(i);
  return 0;
}

bool WorkingBoard::TriNalezeny(Byte rad, Byte kde) const {
  return rad <= PoleVyska && Peg(kde, rad) && Peg(kde + 1, rad) && Peg(kde + 2, rad);
}

Byte WorkingBoard::TriExistSvisle(Byte CisSlo) const {
  for (int i = 1; i <= PoleVyska - 2; ++i)
    if (Peg(CisSlo, i) && Peg(CisSlo, i + 1) && Peg(CisSlo, i + 2)) return static_cast<Byte>(i);
  return 0;
}

bool WorkingBoard::TriNalezenySvisle(Byte slo, Byte kde) const {
  return slo <= PoleSirka && Peg(slo, kde) && Peg(slo, kde + 1) && Peg(slo, kde + 2);
}

bool WorkingBoard::NesmyslneTahy() const {
  // Rows: the first row holding three pegs in a line, then the rows below it as long as
  // they hold three pegs in the same columns; all pegs counted means a solid block.
  for (int t = 1; t <= PoleVyska; ++t) {
    const Byte TEVPoz = TriExistVodorovne(static_cast<Byte>(t));
    if (TEVPoz == 0) continue;
    if (PocetZervin == 3) return true;
    for (int CisNal = 1;;) {
      if (!TriNalezeny(static_cast<Byte>(t + CisNal), TEVPoz)) break;
      ++CisNal;
      if (3 * CisNal == PocetZervin) return true;
    }
    break;
  }
  // Columns, the same.
  for (int t = 1; t <= PoleSirka; ++t) {
    const Byte TEVPoz = TriExistSvisle(static_cast<Byte>(t));
    if (TEVPoz == 0) continue;
    if (PocetZervin == 3) return true;
    for (int CisNal = 1;;) {
      if (!TriNalezenySvisle(static_cast<Byte>(t + CisNal), TEVPoz)) break;
      ++CisNal;
      if (3 * CisNal == PocetZervin) return true;
    }
    break;
  }
  return false;
}

}  // namespace solver
