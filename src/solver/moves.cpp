// The working board's move rules and the ordered move list.
#include <algorithm>

#include "platform/halt.h"
#include "solver/search.h"

namespace solver {

WorkingBoard::WorkingBoard(Byte width, Byte height) : PoleSirka(width), PoleVyska(height) {}

WorkingBoard WorkingBoard::FromCells(Byte width, Byte height, const std::vector<Byte>& cells) {
  WorkingBoard p(width, height);
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x)
      p.Po2[y][x] = cells[static_cast<std::size_t>((y - 1) * width + (x - 1))];
  p.CountPegs();
  return p;
}

void WorkingBoard::CountPegs() {
  PocetZervin = 0;
  for (int y = 1; y <= PoleVyska; ++y)
    for (int x = 1; x <= PoleSirka; ++x)
      if (Po2[y][x] == 1) ++PocetZervin;
}

Byte WorkingBoard::ZjistiSmerTahu(Byte ox, Byte oy, Byte kx, Byte ky) {
  if (ox < kx) return 1;
  if (ox > kx) return 3;
  if (oy < ky) return 2;
  if (oy > ky) return 4;
  return 0;
}

Shortint WorkingBoard::ZjistiPrirustekTahu(Byte ox, Byte oy, Byte kx, Byte ky) const {
  const Byte d = ZjistiSmerTahu(ox, oy, kx, ky);
  // Only moves from the list just built for this board come here; anything else is a fault
  // of the program, which ends it without a message of its own.
  if (!MuzuSkocit(kx, ky, d)) throw Halt{1};
  const int mx = (ox + kx) / 2, my = (oy + ky) / 2;
  int p = 0;
  for (Byte u = 1; u <= 4; ++u) {
    if (MuzuSkocit(kx, ky, u)) --p;  // jumps into K are lost, this one among them
    if (MuzuSkocit(ox, oy, u)) ++p;  // O becomes empty
    if (MuzuSkocit(mx, my, u)) ++p;  // M becomes empty...
  }
  if (MuzuSkocit(mx, my, d)) --p;  // ...but a jump into M from side d would need O

  // "Across" is the axis perpendicular to the move, "along" the move's own axis. (a, b) is
  // a cell given by its coordinate along and across the move.
  const bool horiz = d == 1 || d == 3;
  auto cell = [&](int along, int across) -> Byte {
    return horiz ? Po2[across][along] : Po2[along][across];
  };
  const int across = horiz ? oy : ox;
  const int acrossMax = horiz ? PoleVyska : PoleSirka;
  const int alongMax = horiz ? PoleSirka : PoleVyska;
  const int o = horiz ? ox : oy, m = horiz ? mx : my, k = horiz ? kx : ky;

  // Step 4: jumps over the three cells across the move.
  if (across - 1 >= 1 && across + 1 <= acrossMax) {
    auto over = [&](int a) {
      const Byte l = cell(a, across - 1), r = cell(a, across + 1);
      return (l == 1 && r == 2) || (l == 2 && r == 1);
    };
    if (over(k)) ++p;
    if (over(o)) --p;
    if (over(m)) --p;
  }
  // Steps 5 and 6: jumps of the three cells' pegs across the move, to each side.
  for (int side : {-1, 1}) {
    const int near = across + side, far = across + 2 * side;
    if (far < 1 || far > acrossMax) continue;
    auto jump = [&](int a) { return cell(a, near) == 1 && cell(a, far) == 2; };
    if (jump(o)) --p;
    if (jump(m)) --p;
    if (jump(k)) ++p;
  }
  // Step 7: along the move, beyond K and behind O.
  const int s = k > o ? 1 : -1;  // the direction the peg moves in
  auto inside = [&](int a) { return a >= 1 && a <= alongMax; };
  if (inside(k + s) && cell(k + s, across) == 1) ++p;  // jumps over K into M
  if (inside(k + 2 * s) && cell(k + s, across) == 1 && cell(k + 2 * s, across) == 2) ++p;
  if (inside(o - 2 * s) && cell(o - s, across) == 1 && cell(o - 2 * s, across) == 2) --p;
  if (inside(o - s) && cell(o - s, across) == 2) --p;  // M's jump over O is lost
  return static_cast<Shortint>(p);
}

void WorkingBoard::GenerateMoves(TTahy& Tahs, Word& PocTah) const {
  PocTah = 0;
  for (int y = 1; y <= PoleVyska; ++y)
    for (int x = 1; x <= PoleSirka; ++x) {
      if (Po2[y][x] != 2) continue;
      static constexpr int dx[5] = {0, -2, 0, 2, 0}, dy[5] = {0, 0, -2, 0, 2};
      for (Byte v = 1; v <= 4; ++v)
        if (MuzuSkocit(x, y, v))
          Tahs[++PocTah] = TahRec{static_cast<Byte>(x + dx[v]), static_cast<Byte>(y + dy[v]),
                                  static_cast<Byte>(x), static_cast<Byte>(y)};
    }
}

void WorkingBoard::ZjistiTahy(TTahy& Tahs, Word& PocTah) const {
  // 1. Every legal move.
  GenerateMoves(Tahs, PocTah);
  // 2. A lonely peg, taken to be one that can never be removed nor be the last one with
  // another left. Other pegs may still come to it, so some positions given up here have a
  // line; the complete search goes without this cut.
  if (lonelyCut && PocetZervin > 1 && OsamelyZervinek()) {
    PocTah = 0;
    return;
  }
  // 3. A solid block three wide or tall cannot be cleared to one peg.
  if (PocetZervin % 3 == 0 && NesmyslneTahy()) {
    PocTah = 0;
    return;
  }
  // 4. The number of legal moves of this position, before any is pruned.
  const int v = PocTah;
  // 5. Of two moves that are mirror images in a symmetric position, keep the earlier.
  if (PocTah >= 2) RemoveSymmetric(Tahs, PocTah);
  // 6. Drop the moves after which at least two pegs and no move would be left. The
  // increments of the survivors are kept for the ordering: the position does not change.
  Shortint increments[kMaxMoves + 1];
  int n = 0;
  for (int i = 1; i <= PocTah; ++i) {
    const TahRec t = Tahs[i];
    const Shortint inc = ZjistiPrirustekTahu(t.ox, t.oy, t.kx, t.ky);
    if (PocetZervin > 2 && v + inc <= 0) continue;
    Tahs[++n] = t;
    increments[n] = inc;
  }
  PocTah = static_cast<Word>(n);
  // 7. Largest increment first; equal increments keep their order.
  SortByIncrement(Tahs, increments, n);
}

void WorkingBoard::MakeMove(const TahRec& t) {
  Po2[t.oy][t.ox] = 2;
  Po2[(t.oy + t.ky) / 2][(t.ox + t.kx) / 2] = 2;
  Po2[t.ky][t.kx] = 1;
}

void WorkingBoard::UndoMove(const TahRec& t) {
  Po2[t.oy][t.ox] = 1;
  Po2[(t.oy + t.ky) / 2][(t.ox + t.kx) / 2] = 1;
  Po2[t.ky][t.kx] = 2;
}

}  // namespace solver
