// Symmetry pruning and the dead-position tests.
#include <gtest/gtest.h>

#include <random>

#include "boards.h"
#include "solver/bitboard.h"

using namespace solver_test;
using solver::WorkingBoard;

namespace {
// The solver numbers its flags from 1 and the array counts from 0, so s[1] lands in element 0 and
// the order matches Definition below.
std::array<bool, 5> Flags(const WorkingBoard& p) {
  solver::TSym s;
  p.ZjistiSymetrie(s);
  return {s[1], s[2], s[3], s[4], s[5]};
}
// Compares every cell with its image, the plain way.
std::array<bool, 5> Definition(const WorkingBoard& p) {
  const int W = p.PoleSirka, H = p.PoleVyska;
  // Both diagonal flags start false on a board that is not square, since swapping x and y would
  // not map the board onto itself.
  std::array<bool, 5> r{true, true, true, W == H, W == H};
  for (int y = 1; y <= H; ++y)
    for (int x = 1; x <= W; ++x) {
      const Byte c = p.At(x, y);
      r[0] = r[0] && c == p.At(W + 1 - x, y);
      r[1] = r[1] && c == p.At(x, H + 1 - y);
      r[2] = r[2] && c == p.At(W + 1 - x, H + 1 - y);
      // Only equal sides keep the swapped coordinates on the board. With W = H = 4, the last image
      // sends (1,1) to (4,4) and leaves (1,4) where it is.
      if (W == H) {
        r[3] = r[3] && c == p.At(y, x);
        r[4] = r[4] && c == p.At(W + 1 - y, H + 1 - x);
      }
    }
  return r;
}
}  // namespace

TEST(SolverSymmetry, Cases) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::array<bool, 5> flags;
    std::vector<TahRec> list;
  };
  // In the half-turn case (1,4) holds a peg and its image (4,1) does not, so both moves must stay
  // although each is the other's half-turn image. In the last case W = 3 maps column 2 to 3 + 1 -
  // 2 = 2, so pruning a move because its mirror image is listed would lose the move itself.
  const Case cases[] = {
      {"cross, centre empty: all five", kCross, {true, true, true, true, true}, {T(2, 4, 4, 4)}},
      {"5 x 3 row: not the diagonals",
       {".....", "oo_oo", "....."},
       {true, true, true, false, false},
       {T(1, 2, 3, 2)}},
      {"half-turn image but for two cells on the other diagonal",
       {"____", "oo__", "__oo", "o___"},
       {false, false, false, false, false},
       {T(1, 2, 3, 2), T(4, 3, 2, 3)}},
      {"a vertical move in the middle column is its own image",
       {"._.", ".o.", ".o.", "._.", "._."},
       {true, false, false, false, false},
       {T(2, 3, 2, 1), T(2, 2, 2, 4)}},
  };
  for (const Case& c : cases) {
    const WorkingBoard p = FromRows(c.rows);
    EXPECT_EQ(Flags(p), c.flags) << c.what;
    EXPECT_EQ(Seznam(p), c.list) << c.what;
  }
}

TEST(SolverSymmetry, ExactOnRandomBoardsAndNeverDiagonalWhenNotSquare) {
  std::mt19937 rng(11);
  for (int round = 0; round < 20000; ++round) {
    const int w = 1 + static_cast<int>(rng() % 6);
    // At least half of the boards are square, or the diagonal flags would seldom be tested.
    const int h = rng() % 2 ? w : 1 + static_cast<int>(rng() % 6);
    WorkingBoard p = RandomBoard(rng, w, h, 1, 1, 1);
    // Symmetrise some boards so that every flag is met often.
    const int k = static_cast<int>(rng() % 4);
    // The copying works in place. With w = 5, column 1 overwrites column 5, and column 5 later
    // writes the same values back, so the left half wins. k = 0 leaves the board as it came.
    for (int y = 1; y <= h; ++y)
      for (int x = 1; x <= w; ++x) {
        if (k == 1) p.Set(w + 1 - x, y, p.At(x, y));
        if (k == 2) p.Set(x, h + 1 - y, p.At(x, y));
        if (k == 3 && w == h && x < y) p.Set(y, x, p.At(x, y));
      }
    ASSERT_EQ(Flags(p), Definition(p)) << w << "x" << h;
  }
}

TEST(SolverDead, LonelyPeg) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool lonely;
  };
  // Together the cases fix the reach: a peg 1 and 1 or 2 and 1 cells away is company, one 2 and 2
  // or 3 and 0 away is not. One lonely peg is enough, even when others stand side by side.
  const Case cases[] = {
      {"three columns from the nearest peg", {"_______", "o__oo__", "_______"}, true},
      {"diagonal neighbour", {"o___", "_o__", "____"}, false},
      {"a knight's move away", {"o___", "__o_", "____"}, false},
      {"two columns and two rows away", {"o____", "_____", "__o__"}, true},
      {"in a corner, nothing within two cells", {"o___", "____", "____", "___o"}, true},
      {"off-board cells and cells without holes count as free", {"o..o"}, true},
  };
  for (const Case& c : cases) {
    const WorkingBoard p = FromRows(c.rows);
    EXPECT_EQ(p.OsamelyZervinek(), c.lonely) << c.what;
    // In the first case the peg in column 4 could still jump to column 6, so the list is empty
    // because of the dead-position test and not for want of moves.
    if (c.lonely) {
      EXPECT_TRUE(Seznam(p).empty()) << c.what;
    }
  }
}

TEST(SolverDead, SolidBlockThreeWideOrTall) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool block;
  };
  // Every case has a peg count divisible by three, so the false ones show that the count alone
  // does not decide.
  const Case cases[] = {
      {"three in a row", {"_____", "_ooo_", "_____"}, true},
      {"three in a column", {"___", "_o_", "_o_", "_o_"}, true},
      {"two aligned rows of three", {"_____", "_ooo_", "_ooo_", "_____"}, true},
      {"three rows of four (by columns)", {"______", "_oooo_", "_oooo_", "_oooo_"}, true},
      {"six in one row", {"oooooo", "______"}, false},
      {"two rows of three, shifted", {"_ooo_", "__ooo"}, false},
      {"three rows of three plus three more", {"ooo___", "ooo___", "ooo___", "___ooo"}, false},
  };
  for (const Case& c : cases) {
    const WorkingBoard p = FromRows(c.rows);
    EXPECT_EQ(p.NesmyslneTahy(), c.block) << c.what;
    EXPECT_EQ(solver::BitBoard(p).SolidBlock(), c.block) << c.what;
  }
}

// The bit boards find the same blocks: solid rectangles anywhere on boards up to 7 x 7, and
// the same with one cell changed.
TEST(SolverDead, BitBoardBlocksEqualTheBoards) {
  std::mt19937 rng(5);
  int blocks = 0;
  for (int round = 0; round < 4000; ++round) {
    const int w = 1 + static_cast<int>(rng() % 7), h = 1 + static_cast<int>(rng() % 7);
    const int rw = 1 + static_cast<int>(rng() % w), rh = 1 + static_cast<int>(rng() % h);
    // The range keeps the rectangle on the board: w = 7 and rw = 3 give x0 from 1 to 5, and 5 + 3
    // - 1 = 7.
    const int x0 = 1 + static_cast<int>(rng() % (w - rw + 1));
    const int y0 = 1 + static_cast<int>(rng() % (h - rh + 1));
    WorkingBoard p(static_cast<Byte>(w), static_cast<Byte>(h));
    for (int y = 1; y <= h; ++y)
      for (int x = 1; x <= w; ++x)
        p.Set(x, y, x >= x0 && x < x0 + rw && y >= y0 && y < y0 + rh ? 1 : rng() % 4 ? 2 : 0);
    if (rng() % 2) {
      const int x = 1 + static_cast<int>(rng() % w), y = 1 + static_cast<int>(rng() % h);
      p.Set(x, y, p.At(x, y) == 1 ? 2 : 1);
    }
    p.CountPegs();
    // A solid block with a side of three has a multiple of three pegs, so other counts are left
    // out of the comparison.
    if (p.PocetZervin % 3 != 0) continue;
    ASSERT_TRUE(solver::BitBoard::Fits(p));
    ASSERT_EQ(solver::BitBoard(p).SolidBlock(), p.NesmyslneTahy()) << round;
    blocks += p.NesmyslneTahy();
  }
  // Guards against a run in which the two tests agree merely because hardly any block came up.
  EXPECT_GT(blocks, 200);
}

TEST(SolverDead, LinesOfThreeStopAtTheEdge) {
  // Row 1 and column 5 each end in two pegs at the edge, where a third would lie off the board.
  const WorkingBoard p = FromRows({"___oo", "_____", "____o", "____o"});
  EXPECT_EQ(p.TriExistVodorovne(1), 0);
  EXPECT_EQ(p.TriExistSvisle(5), 0);
  const WorkingBoard q = FromRows({"__ooo", "oo_oo"});
  // The result is the column where the three begin: pegs in 3, 4 and 5 just fit the five columns.
  EXPECT_EQ(q.TriExistVodorovne(1), 3);
  EXPECT_FALSE(q.TriNalezeny(3, 3));  // beyond the last row
}
