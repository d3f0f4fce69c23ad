#include "board/jump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 4 x 3 board in the tests' notation ("o" a peg, "_" an empty hole, "." no hole).
const std::vector<std::string> kRows = {"oo_o",  //
                                        "o_oo",  //
                                        "_o.o"};

TEST(JumpRule, AJumpNeedsTwoPegsBehindTheTargetOnTheBoard) {
  struct Case {
    int kx, ky, side;
    bool legal;
  } cases[] = {
      {3, 1, 1, true},  {2, 2, 3, true},  {1, 3, 2, true},  // from the left, right, above
      {3, 1, 4, false},                                     // the far cell is no hole
      {3, 1, 3, false}, {2, 2, 4, false},                   // the far cell is off the board
      {2, 2, 1, false}, {2, 2, 2, false},                   // ... on the other sides
      {3, 1, 0, false}, {3, 1, 5, false},                   // no such side
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> asked;
    const bool legal = board::CanJumpInto(4, 3, c.kx, c.ky, c.side, [&](int x, int y) {
      asked.emplace_back(x, y);
      return kRows[y - 1][x - 1] == 'o';
    });
    EXPECT_EQ(legal, c.legal) << c.kx << "," << c.ky << " side " << c.side;
    for (auto [x, y] : asked) {
      EXPECT_TRUE(x >= 1 && x <= 4 && y >= 1 && y <= 3) << "read off the board: " << x << "," << y;
      EXPECT_FALSE(x == c.kx && y == c.ky) << "read the target";
    }
  }
}

TEST(JumpRule, SideOfJumpIsZeroUnlessTwoCellsAlongALine) {
  EXPECT_EQ(board::SideOfJump(1, 3, 3, 3), 1);
  EXPECT_EQ(board::SideOfJump(3, 1, 3, 3), 2);
  EXPECT_EQ(board::SideOfJump(5, 3, 3, 3), 3);
  EXPECT_EQ(board::SideOfJump(3, 5, 3, 3), 4);
  for (auto [ox, oy] : {std::pair{3, 3}, {2, 3}, {4, 4}, {1, 1}, {6, 3}, {3, 0}})
    EXPECT_EQ(board::SideOfJump(ox, oy, 3, 3), 0) << ox << "," << oy;
}

}  // namespace
