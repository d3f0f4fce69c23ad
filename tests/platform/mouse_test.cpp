// The mouse driver through the program's own mouse module.
#include "shell/mouse.h"

#include <gtest/gtest.h>

#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "shell/cursors.h"
#include "support/fixture.h"

namespace {

using platform::Pointer;

class MouseDriver : public HeadlessTest {
 protected:
  // Polls the driver until the script's steps are taken (service 3 is a poll).
  static void TakeSteps() {
    Integer b, x, y;
    while (platform::PendingSteps() > 0) ZjistiKurzor(b, x, y);
  }
  static std::vector<std::uint8_t> Composed() {
    std::vector<std::uint8_t> pic(platform::Framebuffer(),
                                  platform::Framebuffer() + kScreenW * kScreenH);
    platform::ComposePointer(pic.data());
    return pic;
  }
};

TEST_F(MouseDriver, FreshDriverIsHiddenCentredWithFullRanges) {
  EXPECT_EQ(Pointer().level, -1);
  EXPECT_EQ(Pointer().x, 320);
  EXPECT_EQ(Pointer().y, 240);
  EXPECT_EQ(Pointer().maxX, 639);
  EXPECT_EQ(Pointer().maxY, 479);
  EXPECT_EQ(Pointer().mickeysX, 8);
  EXPECT_EQ(Pointer().mickeysY, 16);
}

TEST_F(MouseDriver, HideAndShowNest) {
  // Starts hidden at -1: the first show makes it visible.
  ZobrazKurzor();
  EXPECT_EQ(Pointer().level, 0);
  struct Case {
    void (*op)();
    int level;
  } cases[] = {{ZhasniKurzor, -1}, {ZhasniKurzor, -2}, {ZobrazKurzor, -1},
               {ZobrazKurzor, 0},  {ZobrazKurzor, 0},  {ZhasniKurzor, -1}};
  for (const Case& c : cases) {
    c.op();
    EXPECT_EQ(Pointer().level, c.level);
  }
}

TEST_F(MouseDriver, HiddenPointerIsNotComposed) {
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  NastavKurzor(100, 100);
  ZhasniKurzor();
  ZobrazKurzor();  // back to -1
  EXPECT_EQ(Composed(), std::vector<std::uint8_t>(platform::Framebuffer(),
                                                  platform::Framebuffer() + kScreenW * kScreenH));
}

TEST_F(MouseDriver, RangesMoveThePointerInsideAtOnce) {
  Integer b, x, y;
  platform::StartHeadless(platform::Script{}.Wait(0));
  NastavKurzor(100, 400);
  DefRozsahX(126, 514);
  ZjistiKurzor(b, x, y);
  EXPECT_EQ(x, 126);
  DefRozsahY(176, 304);
  EXPECT_EQ(Pointer().y, 304);
  // Moves and warps stay inside; reversed bounds are taken as the range between them.
  NastavKurzor(600, 0);
  EXPECT_EQ(Pointer().x, 514);
  EXPECT_EQ(Pointer().y, 176);
  DefRozsahX(300, 200);
  EXPECT_EQ(Pointer().minX, 200);
  EXPECT_EQ(Pointer().maxX, 300);
  EXPECT_EQ(Pointer().x, 300);
}

TEST_F(MouseDriver, PollReportsButtonsAndPosition) {
  platform::StartHeadless(platform::Script{}.Move(50, 60).Press(3).Wait(0));
  Integer b, x, y;
  ZjistiKurzor(b, x, y);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
  ZjistiKurzor(b, x, y);
  EXPECT_EQ(b, 3);
  Poll();  // the shell's poll fills the globals
  EXPECT_EQ(G().Stisk, 3);
  EXPECT_EQ(G().Hor, 50);
}

TEST_F(MouseDriver, SpeedIsMickeysPerEightPixelsWithFractionsKept) {
  struct Case {
    int speedX, speedY;
    std::vector<std::pair<int, int>> moves;
    int dx, dy;
  } cases[] = {
      {8, 16, {{8, 8}}, 8, 4},  // the default speeds
      {16, 8, {{8, 8}}, 4, 8},
      {16, 16, {{1, 1}, {1, 1}, {1, 1}}, 1, 1},  // half pixels add up
      {8, 8, {{3, 0}, {-3, 0}}, 0, 0},           // and return where they started
      {16, 16, {{-1, 0}, {-1, 0}}, -1, 0},
      {0, -5, {{1, 1}}, 8, 8},  // a speed below 1 counts as 1
      {64, 64, {{10, 0}}, 1, 0},
  };
  for (const Case& c : cases) {
    platform::Script script;
    for (auto [mx, my] : c.moves) script.MoveBy(mx, my);
    platform::StartHeadless(std::move(script));
    DefCitlivost(c.speedX, c.speedY);
    TakeSteps();
    EXPECT_EQ(Pointer().x - 320, c.dx) << c.speedX << " " << c.speedY;
    EXPECT_EQ(Pointer().y - 240, c.dy) << c.speedX << " " << c.speedY;
  }
}

TEST_F(MouseDriver, MotionStopsAtTheRange) {
  platform::StartHeadless(platform::Script{}.MoveBy(1000, 0).MoveBy(-1000, 0));
  DefRozsahX(300, 340);
  Integer b, x, y;
  ZjistiKurzor(b, x, y);
  EXPECT_EQ(x, 340);
  ZjistiKurzor(b, x, y);
  EXPECT_EQ(x, 300);
}

// The seamless pointer follows the desktop's: clamped to the range, and back where the desktop's
// is once a narrow range is widened again; the program's warp and relative motion end that.
TEST_F(MouseDriver, FollowedPositionIsClampedAndRangesClampItAnew) {
  platform::StartHeadless(platform::Script{}.Wait(0));
  platform::MouseFollow(600, 20);
  EXPECT_EQ(Pointer().x, 600);
  DefRozsahX(200, 300);  // a dialog's range
  DefRozsahY(100, 150);
  EXPECT_EQ(Pointer().x, 300);
  EXPECT_EQ(Pointer().y, 100);
  platform::MouseFollow(-50, 700);  // the desktop's pointer over the letter-box
  EXPECT_EQ(Pointer().x, 200);
  EXPECT_EQ(Pointer().y, 150);
  platform::MouseFollow(250, 20);
  DefRozsahX(0, 639);
  DefRozsahY(0, 479);
  EXPECT_EQ(Pointer().x, 250);
  EXPECT_EQ(Pointer().y, 20);
  // A warp of the program stands for the desktop's position until the desktop's pointer moves.
  NastavKurzor(400, 300);
  DefRozsahX(0, 500);
  EXPECT_EQ(Pointer().x, 400);
  EXPECT_EQ(Pointer().y, 300);
  // After relative motion a range clamps the pointer where it is, as ever.
  platform::MouseFollow(450, 300);
  DefCitlivost(8, 8);
  platform::MouseMotion(8, 0);
  DefRozsahX(0, 639);
  EXPECT_EQ(Pointer().x, 458);
  DefRozsahX(0, 440);
  DefRozsahX(0, 639);
  EXPECT_EQ(Pointer().x, 440);
}

TEST_F(MouseDriver, HotSpotPutsTheArrowTipAtThePosition) {
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  NastavKurzor(200, 140);
  ZobrazKurzor();
  const auto pic = Composed();
  // CursorMySipka's top row: five black outline pixels, then the picture shows through.
  for (int x = 200; x < 205; ++x) EXPECT_EQ(pic[140 * kScreenW + x], 0) << x;
  // Row 2 starts with black then white: the arrow's body right under its tip.
  EXPECT_EQ(pic[141 * kScreenW + 201], 15);
  // Nothing to the left of or above the reported position.
  SetFillStyle(SolidFill, 2);
  Bar(190, 130, 230, 170);
  const auto green = Composed();
  EXPECT_EQ(green[140 * kScreenW + 199], 2);
  EXPECT_EQ(green[139 * kScreenW + 200], 2);
  EXPECT_EQ(green[140 * kScreenW + 205], 2);  // transparent part of the top row

  // CursorZervinek with hot spot (0, 0): the position is the box's corner, not the peg.
  DefGrafKurzor(0, 0, CursorZervinek[0]);
  const auto peg = Composed();
  EXPECT_EQ(peg[140 * kScreenW + 200], 2);   // transparent corner
  EXPECT_EQ(peg[141 * kScreenW + 203], 0);   // outline of the disc
  EXPECT_EQ(peg[141 * kScreenW + 205], 15);  // the disc
  EXPECT_EQ(peg[147 * kScreenW + 203], 15);  // the body below it
  // A hot spot in the middle of the shape moves the shape up and left.
  DefGrafKurzor(8, 8, CursorZervinek[0]);
  EXPECT_EQ(Composed()[140 * kScreenW + 200], 15);  // inside the peg's white body
  EXPECT_EQ(Composed()[132 * kScreenW + 192], 2);   // the shape's transparent corner
}

TEST_F(MouseDriver, MaskRulesOnTheComposedPicture) {
  // One row of each kind over a picture of colour 6: screen 0/cursor 0 black, 0/1 white,
  // 1/0 transparent, 1/1 inverted.
  const Word shape[32] = {0x0FFF, 0x0FFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                          0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                          0xFFFF, 0xFFFF, 0x0000, 0xCC00, 0x00F0, 0x0000};
  SetFillStyle(SolidFill, 6);
  Bar(0, 0, 639, 479);
  DefGrafKurzor(0, 0, shape[0]);
  NastavKurzor(10, 20);
  ZobrazKurzor();
  const auto pic = Composed();
  auto at = [&](int col, int row) { return pic[(20 + row) * kScreenW + 10 + col]; };
  EXPECT_EQ(at(0, 0), 0);       // 0/0
  EXPECT_EQ(at(0, 1), 15);      // 0/1
  EXPECT_EQ(at(2, 1), 0);       // 0/0 on row 2
  EXPECT_EQ(at(5, 0), 6);       // 1/0
  EXPECT_EQ(at(8, 2), 6 ^ 15);  // 1/1
  EXPECT_EQ(at(7, 2), 6);
  // Composition never touches the framebuffer.
  EXPECT_EQ(platform::Framebuffer()[20 * kScreenW + 10], 6);
}

TEST_F(MouseDriver, PointerAtTheScreenEdgeIsClipped) {
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  NastavKurzor(639, 479);
  ZobrazKurzor();
  const auto pic = Composed();
  EXPECT_EQ(pic[479 * kScreenW + 639], 0);
}

TEST_F(MouseDriver, OtherInterruptsAndServicesDoNothing) {
  Registers r;
  r.ax = 2;
  Intr(0x10, r);
  EXPECT_EQ(Pointer().level, -1);
  r.ax = 99;
  Intr(0x33, r);
  r.ax = 9;  // a shape without an address is ignored
  Intr(0x33, r);
  EXPECT_EQ(Pointer().screenMask[0], 0x3FFF);
}

}  // namespace
