#include "board/rules.h"

#include <algorithm>
#include <vector>

#include "board/board.h"
#include "support/board.h"
#include "support/files.h"

namespace {

class RulesTest : public HeadlessTest {};

TEST_F(RulesTest, ObJedenNeedsTwoCellsAlongALineOverAPeg) {
  SetBoard({"ooooo",  //
            "ooooo",  //
            "oo_oo",  //
            "ooooo",  //
            "ooooo"});
  struct Case {
    Byte ox, oy, px, py;
    bool legal;
  } cases[] = {
      {3, 1, 1, 1, true},    {3, 1, 5, 1, true},     // left, right
      {1, 5, 1, 3, true},    {1, 1, 1, 3, true},     // up, down
      {2, 3, 4, 3, false},   {3, 2, 3, 4, false},    // over the empty hole
      {1, 1, 3, 3, false},   {3, 3, 1, 1, false},    // diagonals
      {1, 1, 2, 1, false},   {1, 1, 4, 1, false},    // one and three cells away
      {1, 1, 255, 1, false}, {1, 1, 1, 255, false},  // two before the first column or row
      {5, 4, 7, 4, false},   {4, 5, 4, 7, false},    // over the last column or row
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObJeden(c.ox, c.oy, c.px, c.py), c.legal)
        << int(c.ox) << "," << int(c.oy) << " -> " << int(c.px) << "," << int(c.py);
}

TEST_F(RulesTest, ObJedenDoesNotRunOnIntoTheNextRow) {
  // Cell (4, 1) would be index 4, the first cell of row 2, which holds a peg.
  SetBoard({"..o",  //
            "o_.",  //
            "..."});
  EXPECT_FALSE(ObJeden(3, 1, 5, 1));
}

TEST_F(RulesTest, KonecHryFindsAJumpInEveryDirectionAndNoneAcrossEdges) {
  struct Case {
    std::vector<std::string> rows;
    bool over;
  } cases[] = {
      {{"oo_", "...", "..."}, false},  // right
      {{"_oo", "...", "..."}, false},  // left
      {{"o..", "o..", "_.."}, false},  // down
      {{"_..", "o..", "o.."}, false},  // up
      {{"oo.", "...", "..."}, true},   // landing outside the shape
      {{"_oo", "o_.", "..."}, false},  // the jump left still counts
      {{"..o", "o_.", "..."}, true},   // last column: rows never wrap
      {{"o..", "...", "..."}, true},   // one peg
      {{"___", "___", "___"}, true},   // no peg
      {{"o_o", "_o_", "o_o"}, true},   // many pegs, no jump
      {{"o_o", "oo_", "o_o"}, false},
  };
  for (const Case& c : cases) {
    SetBoard(c.rows);
    EXPECT_EQ(KonecHry(), c.over) << ::testing::PrintToString(c.rows);
  }
}

// Jumps of every direction from every cell of a 4 x 4 board (the last column's indices are
// multiples of the width).
std::vector<std::pair<Integer, Integer>> AllJumps() {
  std::vector<std::pair<Integer, Integer>> jumps;
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 4; ++x) {
      const int d[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
      for (const auto& v : d) {
        const int tx = x + v[0], ty = y + v[1];
        if (tx >= 1 && tx <= 4 && ty >= 1 && ty <= 4)
          jumps.push_back({IndexOf(x, y), IndexOf(tx, ty)});
      }
    }
  return jumps;
}

TEST_F(RulesTest, JumpedCellAgreesBetweenGetAndUpravAndNuluj) {
  SetBoard({"oooo", "oooo", "oooo", "oooo"});
  for (const auto& [from, to] : AllJumps()) {
    const std::vector<Byte> before = G().Pole->cells;
    UpravMeziZervik(2, from, to, true);
    std::vector<int> changed;
    for (int i = 1; i <= 16; ++i)
      if ((*G().Pole)[i] != before[i - 1]) changed.push_back(i);
    ASSERT_EQ(changed.size(), 1u) << from << " -> " << to;
    EXPECT_EQ(changed[0], GetMeziZervik(from, to)) << from << " -> " << to;
    (*G().Pole)[changed[0]] = 1;

    int ox, oy, px, py;
    CoordsOf(from, ox, oy);
    CoordsOf(to, px, py);
    NulujObJeden(2, ox, oy, px, py);
    EXPECT_EQ((*G().Pole)[GetMeziZervik(from, to)], 2) << from << " -> " << to;
    EXPECT_EQ(PegCount(), 15);
    (*G().Pole)[GetMeziZervik(from, to)] = 1;
  }
}

TEST_F(RulesTest, UpravWithoutChangingTheBoardStillRedrawsTheCell) {
  SetBoard({"ooo", "ooo", "ooo"}, 30);
  // Cell (2, 1) spans x 41..70 on the play screen.
  const std::vector<std::uint8_t> before(platform::Framebuffer(),
                                         platform::Framebuffer() + kScreenW * kScreenH);
  UpravMeziZervik(2, IndexOf(1, 1), IndexOf(3, 1), false);
  EXPECT_EQ(Cell(2, 1), 1);
  int changedInside = 0, changedOutside = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      if (platform::Framebuffer()[y * kScreenW + x] == before[y * kScreenW + x]) continue;
      const bool inside = x >= 39 && x <= 72 && y >= 8 && y <= 41;
      ++(inside ? changedInside : changedOutside);
    }
  EXPECT_GT(changedInside, 0);
  EXPECT_EQ(changedOutside, 0);
  EXPECT_EQ(Px(50, 15), BPlocha);  // the ordinary face, never the marking colour
}

TEST_F(RulesTest, PegCountCountsPegsOnly) {
  SetBoard({"o_o.", ".._o", "ooo_"});
  EXPECT_EQ(PegCount(), 6);
}

}  // namespace
