// Positions for the solver tests, written as rows: "." no hole, "o" peg, "_" empty hole.
#pragma once
#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "solver/search.h"

namespace solver_test {

inline solver::WorkingBoard FromRows(const std::vector<std::string>& rows) {
  std::vector<Byte> cells;
  for (const std::string& r : rows)
    for (char c : r) cells.push_back(c == 'o' ? 1 : c == '_' ? 2 : 0);
  return solver::WorkingBoard::FromCells(static_cast<Byte>(rows.front().size()),
                                         static_cast<Byte>(rows.size()), cells);
}

inline std::vector<TahRec> Seznam(const solver::WorkingBoard& p) {
  solver::TTahy t;
  Word n = 0;
  p.ZjistiTahy(t, n);
  return {t.t.begin() + 1, t.t.begin() + 1 + n};
}

inline std::vector<TahRec> AllMoves(const solver::WorkingBoard& p) {
  solver::TTahy t;
  Word n = 0;
  p.GenerateMoves(t, n);
  return {t.t.begin() + 1, t.t.begin() + 1 + n};
}

// Plays the line on the board: every move legal, one peg left at the end.
inline bool LeadsToOnePeg(solver::WorkingBoard p, const std::vector<TahRec>& line) {
  for (const TahRec& t : line) {
    const auto all = AllMoves(p);
    if (std::find(all.begin(), all.end(), t) == all.end()) return false;
    p.MakeMove(t);
  }
  p.CountPegs();
  return p.PocetZervin == 1;
}

// A random board: each cell without a hole, a peg or an empty hole by the given weights.
inline solver::WorkingBoard RandomBoard(std::mt19937& rng, int w, int h, int none, int peg,
                                        int empty) {
  std::discrete_distribution<int> d({double(none), double(peg), double(empty)});
  std::vector<Byte> cells;
  for (int i = 0; i < w * h; ++i) cells.push_back(static_cast<Byte>(d(rng)));
  return solver::WorkingBoard::FromCells(static_cast<Byte>(w), static_cast<Byte>(h), cells);
}

// A mid-game position: random legal moves from the start until `pegs` are left.
inline solver::WorkingBoard MidGame(const solver::WorkingBoard& start, int pegs,
                                    std::mt19937& rng) {
  for (;;) {
    solver::WorkingBoard p = start;
    while (p.PocetZervin > pegs) {
      const auto all = AllMoves(p);
      if (all.empty()) break;
      p.MakeMove(all[rng() % all.size()]);
      --p.PocetZervin;
    }
    if (p.PocetZervin == pegs) return p;
  }
}

// The plain search: the search as written, without its accelerations.
inline solver::Options Plain(std::uint64_t limit = 0) {
  solver::Options o;
  o.fast = false;
  o.nodeLimit = limit;
  return o;
}

// Empties every hole of the board; its holes, rows from the top.
inline std::vector<std::pair<int, int>> EmptyHoles(solver::WorkingBoard& p) {
  std::vector<std::pair<int, int>> holes;
  for (int y = 1; y <= p.PoleVyska; ++y)
    for (int x = 1; x <= p.PoleSirka; ++x)
      if (p.At(x, y) != 0) {
        p.Set(x, y, 2);
        holes.emplace_back(x, y);
      }
  return holes;
}

// Jumps played backwards on p, whose holes (all of them empty) are given: one peg in a random
// hole, then a peg jumps back over an empty hole, leaving pegs on both, until `pegs` are on
// the board or `tries` tries are spent. The pegs placed; every position on the way has a line
// to one peg.
inline int PlayBackwards(solver::WorkingBoard& p, const std::vector<std::pair<int, int>>& holes,
                         int pegs, int tries, std::mt19937& rng) {
  const auto [x0, y0] = holes[rng() % holes.size()];
  p.Set(x0, y0, 1);
  int n = 1;
  for (int t = 0; n < pegs && t < tries; ++t) {
    const auto [x, y] = holes[rng() % holes.size()];
    const int d = static_cast<int>(rng() % 4), dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    const int mx = x + dx[d], my = y + dy[d], ox = x + 2 * dx[d], oy = y + 2 * dy[d];
    if (p.At(x, y) != 1 || ox < 1 || oy < 1 || ox > p.PoleSirka || oy > p.PoleVyska) continue;
    if (p.At(mx, my) != 2 || p.At(ox, oy) != 2) continue;
    p.Set(x, y, 2);
    p.Set(mx, my, 1);
    p.Set(ox, oy, 1);
    ++n;
  }
  p.CountPegs();
  return n;
}

// A position of the shape with a line to one peg and exactly `pegs` pegs.
inline solver::WorkingBoard Backwards(solver::WorkingBoard shape, int pegs, std::mt19937& rng) {
  for (;;) {
    solver::WorkingBoard p = shape;
    const std::vector<std::pair<int, int>> holes = EmptyHoles(p);
    if (PlayBackwards(p, holes, pegs, 2000, rng) == pegs) return p;
  }
}

// The 33-hole cross and the 37-cell standard board, with only the centre empty.
inline const std::vector<std::string> kCross = {"..ooo..", "..ooo..", "ooooooo", "ooo_ooo",
                                                "ooooooo", "..ooo..", "..ooo.."};
inline const std::vector<std::string> kStandard = {"..ooo..", ".ooooo.", "ooooooo", "ooo_ooo",
                                                   "ooooooo", ".ooooo.", "..ooo.."};

}  // namespace solver_test

// How a move prints in a failed expectation.
inline void PrintTo(const TahRec& t, std::ostream* os) {
  *os << int(t.ox) << "," << int(t.oy) << "->" << int(t.kx) << "," << int(t.ky);
}
inline TahRec T(int ox, int oy, int kx, int ky) {
  return TahRec{Byte(ox), Byte(oy), Byte(kx), Byte(ky)};
}
