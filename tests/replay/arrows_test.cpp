// The arrows of one move and the move overview, drawn on the headless device.
#include "board/board.h"
#include "menu/menu.h"
#include "platform/graph.h"
#include "replay/replay.h"
#include "support/fixture.h"
#include "support/screen.h"
#include "ui/arrow.h"

using namespace dialogs_test;

namespace {

class ArrowTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetBoard(std::vector<std::string>(7, "ooooooo"), 25, 200);
  }
};

// With cell size 25 the anchor is 13 pixels into the target cell, the half shaft 5, the head
// 10 long and 20 wide, the shaft 62 pixels long (64 downwards).
TEST_F(ArrowTest, MoveArrowsStandOnTheirTargetsInEachDirection) {
  struct Pt {
    int x, y;
  };
  struct Case {
    const char* what;
    int ox, oy, kx, ky;
    Pt tip, headCorner, shaftEnd, shaftSide, inside;
  };
  // Target cells: (5,4) at (114, 88), (3,4) at (62, 88), (4,4) at (88, 88).
  const Case cases[] = {
      {"right", 3, 4, 5, 4, {137, 101}, {127, 91}, {65, 101}, {100, 96}, {100, 101}},
      {"left", 5, 4, 3, 4, {65, 101}, {75, 111}, {137, 101}, {100, 106}, {100, 101}},
      {"down", 4, 2, 4, 4, {101, 111}, {91, 101}, {101, 37}, {96, 60}, {101, 60}},
      {"up", 4, 6, 4, 4, {101, 91}, {111, 101}, {101, 163}, {106, 140}, {101, 140}},
  };
  for (const Case& c : cases) {
    for (bool norm : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (norm ? " emphasised" : " normal"));
      platform::StartHeadless(platform::Script{});
      Sip(IndexOf(c.ox, c.oy), IndexOf(c.kx, c.ky), norm);
      const int colour = norm ? 4 : 14;
      for (Pt p : {c.tip, c.headCorner, c.shaftEnd, c.shaftSide}) {
        EXPECT_EQ(Px(p.x, p.y), colour) << p.x << "," << p.y;
      }
      EXPECT_EQ(Px(c.inside.x, c.inside.y), 0) << "hollow";
      EXPECT_EQ(Px(101 + (c.kx - 4) * 26, 101 + (c.ky - 4) * 26), 0) << "anchor inside";
      // Thick lines are three pixels wide, thin ones one.
      const bool vertical = c.ox == c.kx;
      const int ex = c.shaftSide.x + (vertical ? (c.shaftSide.x < 101 ? 1 : -1) : 0);
      const int ey = c.shaftSide.y + (vertical ? 0 : (c.shaftSide.y < 101 ? 1 : -1));
      EXPECT_EQ(Px(ex, ey), norm ? 4 : 0) << "line width";
    }
  }
}

TEST_F(ArrowTest, FilledArrowOfTheLoadDialog) {
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, kScreenW - 1, kScreenH - 1);
  Sipka(1, 320, 77, 0, 15, NormWidth, 5, 10);
  EXPECT_EQ(Px(320, 67), 0);   // tip, outline
  EXPECT_EQ(Px(320, 72), 15);  // head
  EXPECT_EQ(Px(320, 85), 15);  // shaft
  EXPECT_EQ(Px(320, 87), 0);   // shaft end
  EXPECT_EQ(Px(320, 90), 1);   // outside
}

// The count box as it looks with a given number.
std::vector<std::uint8_t> CountLook(const std::string& text) {
  platform::StartHeadless(platform::Script{});
  SetFillStyle(SolidFill, 0);
  Bar(473, 433, 632, 472);
  SetTextStyle(DefaultFont, HorizDir, 3);
  SetTextJustify(CenterText, CenterText);
  SetColor(11);
  OutTextXY(550, 455, text);
  return Region(473, 433, 632, 472);
}

TEST_F(ArrowTest, OverviewCountsEveryJumpOfTheReplayBoard) {
  // 15 x 15 with every third cell empty along the diagonals: more jumps than a byte holds.
  std::vector<std::string> dense(15, std::string(15, 'o'));
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x)
      if ((x + y) % 3 == 0) dense[y][x] = '_';
  int denseCount = 0;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x) {
      if (dense[y][x] != '_') continue;
      const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (auto& v : d) {
        const int x1 = x + v[0], y1 = y + v[1], x2 = x + 2 * v[0], y2 = y + 2 * v[1];
        if (x2 < 0 || y2 < 0 || x2 > 14 || y2 > 14) continue;
        if (dense[y1][x1] == 'o' && dense[y2][x2] == 'o') ++denseCount;
      }
    }
  ASSERT_GT(denseCount, 255);
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int count;
  };
  const std::vector<Case> cases = {
      {"four two-deep neighbours", {"..o..", "..o..", "oo_oo", "..o..", "..o.."}, 4},
      {"corner hole, nothing from outside", {"_oo", "ooo", "ooo"}, 2},
      {"a cell outside the shape blocks", {"o.___", "ooooo", "oo_o.", "ooooo"}, 2},
      {"no jump", {"o_o", "___", "o_o"}, 0},
      {"dense 15 x 15", dense, denseCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto expected = CountLook(std::to_string(c.count));
    platform::StartHeadless(platform::Script{});
    SetBoard(c.rows, 25, 200);
    MS().PoleII = Cells();
    MS().VsechnyTahyZobrazeny = false;
    SetTextJustify(CenterText, CenterText);
    ZobrazVsechnyTahy();
    EXPECT_TRUE(MS().VsechnyTahyZobrazeny);
    EXPECT_EQ(Region(473, 433, 632, 472), expected);
    EXPECT_EQ(Px(470, 450), 3) << "box outline";
  }
}

TEST_F(ArrowTest, OverviewArrowsPointIntoTheHole) {
  SetBoard({"..o..", "..o..", "oo_oo", "..o..", "..o.."}, 25, 200);
  MS().PoleII = Cells();
  SetTextJustify(CenterText, CenterText);
  ZobrazVsechnyTahy();
  // The hole (3, 3) has its anchor at (75, 75); the four tips stand 10 pixels from it.
  EXPECT_EQ(Px(85, 75), 14);  // from the left, pointing right
  EXPECT_EQ(Px(65, 75), 14);  // from the right
  EXPECT_EQ(Px(75, 85), 14);  // from above, pointing down
  EXPECT_EQ(Px(75, 65), 14);  // from below
}

}  // namespace
