// Move lists: generation order, the increment, the cuts, the mobility filter and the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "boards.h"
#include "platform/halt.h"
#include "solver/bitboard.h"
#include "solver/keys.h"

using namespace solver_test;
using solver::WorkingBoard;

namespace {

int LegalMoves(const WorkingBoard& p) {
  return static_cast<int>(AllMoves(p).size());
}

}  // namespace

// The local count must equal its definition: legal moves after the move minus before it.
TEST(SolverIncrement, EqualsTheCountOfLegalMovesAfterMinusBefore) {
  std::mt19937 rng(5);
  int checked = 0;
  for (int round = 0; round < 3000; ++round) {
    const int w = 1 + static_cast<int>(rng() % 15), h = 1 + static_cast<int>(rng() % 15);
    WorkingBoard p = RandomBoard(rng, w, h, 1 + static_cast<int>(rng() % 3), 3, 2);
    const int before = LegalMoves(p);
    for (const TahRec& t : AllMoves(p)) {
      const int inc = p.ZjistiPrirustekTahu(t.ox, t.oy, t.kx, t.ky);
      WorkingBoard q = p;
      q.MakeMove(t);
      ASSERT_EQ(inc, LegalMoves(q) - before) << w << "x" << h << " move " << int(t.ox) << ","
                                             << int(t.oy) << "->" << int(t.kx) << "," << int(t.ky);
      ++checked;
    }
  }
  EXPECT_GT(checked, 10000);
}

TEST(SolverIncrement, AnInconsistentMoveEndsTheRun) {
  const WorkingBoard q = FromRows({"o__oo"});
  try {
    q.ZjistiPrirustekTahu(1, 1, 3, 1);
    FAIL();
  } catch (const Halt& h) {
    EXPECT_EQ(h.code, 1);
  }
}

TEST(SolverMoves, GenerationOrderAndIncrementsOfTheCrossBoard) {
  const WorkingBoard p = FromRows(kCross);
  const std::vector<TahRec> want = {T(2, 4, 4, 4), T(4, 2, 4, 4), T(6, 4, 4, 4), T(4, 6, 4, 4)};
  EXPECT_EQ(AllMoves(p), want);
  for (const TahRec& t : want) EXPECT_EQ(p.ZjistiPrirustekTahu(t.ox, t.oy, t.kx, t.ky), -1);
  // All five symmetries: one move is left of the four.
  EXPECT_EQ(Seznam(p), std::vector<TahRec>{T(2, 4, 4, 4)});
}

// Lists of the search, each from its board, in the order they are tried.
TEST(SolverMoves, ListsOfTheSearch) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<TahRec> all, list;
  };
  const Case cases[] = {
      {"same target: side 1 before side 3; the mirror image goes",
       {".....", "oo_oo", "....."},
       {T(1, 2, 3, 2), T(5, 2, 3, 2)},
       {T(1, 2, 3, 2)}},
      {"the mobility filter drops the move that leaves two pegs and no move",
       {".....", "_oo_o", "....."},
       {T(3, 2, 1, 2), T(2, 2, 4, 2)},
       {T(2, 2, 4, 2)}},
      {"a removed move's successor is tested in its turn",
       {"_o_", "o__", "oo_", "__."},
       {T(1, 3, 1, 1), T(1, 3, 3, 3), T(1, 2, 1, 4)},
       {T(1, 3, 1, 1)}},
      {"two pegs: the move to the last peg stays", {"oo_"}, {T(1, 1, 3, 1)}, {T(1, 1, 3, 1)}},
      {"ordered by increment, largest first, ties in generation order",
       {"oo_oo", "o_ooo", "....."},
       {T(1, 1, 3, 1), T(5, 1, 3, 1), T(4, 2, 2, 2)},
       {T(4, 2, 2, 2), T(1, 1, 3, 1), T(5, 1, 3, 1)}},
      {"one peg", {"_o_", "___"}, {}, {}},
      {"pegs that cannot jump", {"o_o", "___", "o_o"}, {}, {}},
      {"a peg in the last column never jumps into the next row", {"__o", "o__"}, {}, {}},
  };
  for (const Case& c : cases) {
    const WorkingBoard p = FromRows(c.rows);
    EXPECT_EQ(AllMoves(p), c.all) << c.what;
    EXPECT_EQ(Seznam(p), c.list) << c.what;
  }
}

TEST(SolverMoves, OrderingIncrements) {
  const WorkingBoard p = FromRows({"oo_oo", "o_ooo", "....."});
  EXPECT_EQ(p.ZjistiPrirustekTahu(1, 1, 3, 1), -1);
  EXPECT_EQ(p.ZjistiPrirustekTahu(5, 1, 3, 1), -1);
  EXPECT_EQ(p.ZjistiPrirustekTahu(4, 2, 2, 2), 0);
}

TEST(SolverMoves, JumpTestStaysOnTheBoard) {
  // Pegs everywhere: only the bounds can refuse.
  const WorkingBoard p = FromRows({"ooooo", "ooooo", "ooooo"});
  struct Case {
    int kx, ky, side;
    bool can;
  };
  const Case cases[] = {{1, 2, 1, false}, {2, 2, 1, false}, {3, 2, 1, true},  {2, 1, 2, false},
                        {2, 2, 2, false}, {2, 3, 2, true},  {4, 2, 3, false}, {3, 2, 3, true},
                        {2, 2, 4, false}, {2, 1, 4, true},  {3, 2, 0, false}, {3, 2, 5, false}};
  for (const Case& c : cases)
    EXPECT_EQ(p.MuzuSkocit(c.kx, c.ky, static_cast<Byte>(c.side)), c.can)
        << c.kx << "," << c.ky << " side " << c.side;
}

// The list can hold every legal move: far more than 50 on a large board.
TEST(SolverMoves, ListHoldsEveryLegalMove) {
  std::vector<std::string> rows;
  for (int y = 0; y < 15; ++y) {
    std::string r;
    for (int x = 0; x < 15; ++x) r += (x % 3 == 2 || y % 3 == 2) ? '_' : 'o';
    rows.push_back(r);
  }
  const WorkingBoard p = FromRows(rows);
  const auto all = AllMoves(p);
  EXPECT_GT(all.size(), 100u);
  for (const TahRec& t : all) {
    EXPECT_EQ(p.At(t.kx, t.ky), 2);
    EXPECT_EQ(p.At(t.ox, t.oy), 1);
  }
}

// The bit-board lists of the faster search are the working board's lists, move for move;
// also as the search builds them, with the symmetries from the keys and each move's key made
// before the pruning and the ordering, which must stay beside its own move through them.
TEST(SolverMoves, BitBoardListsEqualTheBoardsLists) {
  std::mt19937 rng(99);
  int moves = 0;
  for (int round = 0; round < 20000; ++round) {
    const int w = 1 + static_cast<int>(rng() % 7), h = 1 + static_cast<int>(rng() % 7);
    WorkingBoard p = RandomBoard(rng, w, h, 1 + static_cast<int>(rng() % 2), 4, 2);
    if (rng() % 3 == 0)  // symmetric now and then, for the pruning
      for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) p.Set(w + 1 - x, y, p.At(x, y));
    p.CountPegs();
    ASSERT_TRUE(solver::BitBoard::Fits(p));
    solver::TTahy t;
    Word n = 0;
    solver::BitBoard(p).ZjistiTahy(p, t, n);
    const std::vector<TahRec> bits(t.t.begin() + 1, t.t.begin() + 1 + n);
    ASSERT_EQ(bits, Seznam(p)) << round;
    moves += n;

    const solver::Keys<1> keys(p);
    solver::TTahy tagged;
    Word m = 0;
    std::vector<solver::Key<1>> tags(solver::BitBoard::kMaxMoves + 1);
    int made = 0;
    std::vector<solver::Key<1>> asked;  // what failAll was shown, if it was asked
    bool wasAsked = false;
    auto tagOf = [&](const TahRec& t, int side) {
      ++made;
      EXPECT_EQ(side, solver::Keys<1>::Side(t));
      return keys.CanonicalAfter(t, side);
    };
    auto symOf = [&](solver::TSym& sym) { keys.Symetrie(sym); };
    const bool settled = solver::BitBoard(p).ZjistiTahy(p, tagged, m, symOf, tags.data(), tagOf,
                                                        [&](const solver::Key<1>* k, int count) {
                                                          wasAsked = true;
                                                          asked.assign(k, k + count);
                                                          return false;
                                                        });
    ASSERT_FALSE(settled);
    ASSERT_EQ(std::vector<TahRec>(tagged.t.begin() + 1, tagged.t.begin() + 1 + m), bits) << round;
    ASSERT_GE(made, m);
    for (int i = 1; i <= m; ++i)
      ASSERT_EQ(tags[static_cast<std::size_t>(i)], keys.CanonicalAfter(tagged[i])) << round;
    // Asked only where no symmetry prunes the list (two moves or more with a symmetry), about
    // exactly the moves of the list.
    solver::TSym sym;
    keys.Symetrie(sym);
    const bool symmetric = sym[1] || sym[2] || sym[3] || sym[4] || sym[5];
    ASSERT_EQ(wasAsked, made > 0 && (made == 1 || !symmetric)) << round;
    if (!wasAsked) continue;
    std::vector<solver::Key<1>> listed(tags.begin() + 1, tags.begin() + 1 + m);
    std::sort(asked.begin(), asked.end());
    std::sort(listed.begin(), listed.end());
    ASSERT_EQ(asked, listed) << round;
    // Told that all fail, the list stays unwritten and the count is that of its moves.
    solver::TTahy unwritten;
    Word count = 0;
    ASSERT_TRUE(solver::BitBoard(p).ZjistiTahy(p, unwritten, count, symOf, tags.data(), tagOf,
                                               [](const solver::Key<1>*, int) { return true; }));
    ASSERT_EQ(count, m) << round;
  }
  EXPECT_GT(moves, 10000);
}
