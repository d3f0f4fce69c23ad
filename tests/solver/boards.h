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

// A random board: each cell without a hole, a peg or an empty hole by the given weights.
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

inline solver::WorkingBoard RandomBoard(std::mt19937& rng, int w, int h, int none, int peg,
                                        int empty) {
  std::discrete_distribution<int> d({double(none), double(peg), double(empty)});
  std::vector<Byte> cells;
  for (int i = 0; i < w * h; ++i) cells.push_back(static_cast<Byte>(d(rng)));
  return solver::WorkingBoard::FromCells(static_cast<Byte>(w), static_cast<Byte>(h), cells);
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
