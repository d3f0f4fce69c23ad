// The board editor of the main menu: size arrows, cell-size sample, slider, "+-" and painting.
#include <algorithm>

#include "movelog/log.h"
#include "platform/mouse.h"
#include "support/fixture.h"
#include "support/menu_script.h"

using namespace menutest;
using platform::Script;

namespace {

class MenuEditor : public HeadlessTest {};

int Centre(int i, bool x) {
  return x ? (Misto[i].x1 + Misto[i].x2) / 2 : (Misto[i].y1 + Misto[i].y2) / 2;
}

// Puts a game in the log: the starting hole and one move.
void SomeHistory() {
  G().Zaznam.Seek(0);
  WriteRecords({25, 11, 25});
  G().PoziceZaznam = 3;
  G().HraPoprve = false;
  G().ZmenaPole = false;
}

bool AllCells(Byte code) {
  for (int i = 1; i <= G().PoleSirka * G().PoleVyska; ++i)
    if ((*G().Pole)[i] != code) return false;
  return true;
}

TEST_F(MenuEditor, EachSizeArrowOnce) {
  struct Case {
    int control;
    int width, height, cellSize;
  };
  const Case cases[] = {{1, 6, 7, 40}, {2, 8, 7, 40}, {3, 7, 6, 40},
                        {4, 7, 8, 40}, {5, 7, 7, 39}, {6, 7, 7, 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    ResetGlobals();
    ResetMenuState();
    Script s;
    s.Call(SomeHistory);
    s.Click(Centre(c.control, true), Centre(c.control, false));
    Picture shown;
    Check(s, [&] { shown = Snap(); });
    EXPECT_FALSE(RunMenu(s));
    EXPECT_EQ(G().PoleSirka, c.width);
    EXPECT_EQ(G().PoleVyska, c.height);
    EXPECT_EQ(G().Velikost, c.cellSize);
    const bool dimensionArrow = c.control <= 4;
    ASSERT_NE(G().Pole, nullptr);
    EXPECT_EQ(G().Pole->cells.size(), static_cast<std::size_t>(c.width * c.height));
    EXPECT_EQ(G().ZmenaPole, dimensionArrow);
    EXPECT_EQ(G().HraPoprve, dimensionArrow);
    EXPECT_EQ(LogLength(), dimensionArrow ? 0 : 3);
    EXPECT_EQ(G().PoziceZaznam, dimensionArrow ? 0 : 3);
    if (dimensionArrow) {
      EXPECT_TRUE(AllCells(1));
    }

    // The number shown between the arrows.
    const int down = (c.control - 1) / 2 * 2 + 1;
    const int y1 = Misto[down].y1;
    const int value = c.control <= 2 ? c.width : c.control <= 4 ? c.height : c.cellSize;
    EXPECT_EQ(Mask(shown, 263, y1, 297, y1 + 25, 15),
              TextMask(DefaultFont, 2, CenterText, 280, y1 + 13, std::to_string(value), 263, y1,
                       297, y1 + 25));
    // The sample cell has the new size and no trace of the old one.
    const int v = c.cellSize;
    EXPECT_EQ(At(shown, 350 + v - 1, 360), 1);  // its shadow edge
    EXPECT_EQ(At(shown, 350 + v + 1, 360), 0);
    EXPECT_EQ(At(shown, 360, 330 + v + 1), 0);
    // The preview has the new dimensions: its last column is in the shape.
    const int pitch = 200 / std::max(c.width, c.height);
    EXPECT_EQ(At(shown, 120 + pitch * c.width - pitch / 2, 220 + pitch / 2),
              dimensionArrow ? 3 : 0);
  }
}

TEST_F(MenuEditor, HeldWidthArrowRepeatsWhereverThePointerGoesAndRebuildsAtTheLimit) {
  int early = 0;
  Script s;
  s.Move(Centre(2, true), Centre(2, false)).Press();
  s.Wait(300).Call([&] {
    early = G().PoleSirka;
    EXPECT_GT(early, 8);
    EXPECT_LT(early, 15);
  });
  s.Move(200, 300);  // off the arrow, button still down
  s.Wait(300).Call([&] { EXPECT_GT(G().PoleSirka, early); });
  s.Wait(1000).Call([] {
    EXPECT_EQ(G().PoleSirka, 15);
    // At the limit every step still rebuilds the board and empties the log.
    Cell(2, 2) = 0;
    SomeHistory();
  });
  s.Wait(300).Call([] {
    EXPECT_EQ(G().PoleSirka, 15);
    EXPECT_TRUE(AllCells(1));
    EXPECT_EQ(LogLength(), 0);
    EXPECT_EQ(G().PoziceZaznam, 0);
  });
  s.Release();
  s.Wait(50).Call([] { Cell(2, 2) = 0; });
  Check(s, [] { EXPECT_EQ(Cell(2, 2), 0); });  // the repetition ended with the release
  EXPECT_FALSE(RunMenu(s));
}

TEST_F(MenuEditor, HeldWidthDownAtThreeWithPlusMinusBuildsAnEmptyBoard) {
  Script s;
  s.Click(Centre(17, true), Centre(17, false));  // "+-": fill mode empty
  Check(s, [] {
    EXPECT_TRUE(MS().PlusMinus);
    EXPECT_TRUE(AllCells(0));
    EXPECT_EQ(Px(PreviewX(3), PreviewY(3)), 0);
  });
  s.Move(Centre(1, true), Centre(1, false)).Press().Wait(700).Release();
  Check(s, [] {
    EXPECT_EQ(G().PoleSirka, 3);
    EXPECT_TRUE(AllCells(0));
  });
  s.Click(Centre(17, true), Centre(17, false));  // "+-" again: every cell a peg
  Check(s, [] {
    EXPECT_FALSE(MS().PlusMinus);
    EXPECT_TRUE(AllCells(1));
  });
  EXPECT_FALSE(RunMenu(s));
}

TEST_F(MenuEditor, PlusMinusLeavesTheGameState) {
  Script s;
  s.Call(SomeHistory);
  s.Click(Centre(17, true), Centre(17, false));
  EXPECT_FALSE(RunMenu(s));
  EXPECT_TRUE(AllCells(0));
  EXPECT_FALSE(G().HraPoprve);
  EXPECT_FALSE(G().ZmenaPole);
  EXPECT_EQ(LogLength(), 3);
}

TEST_F(MenuEditor, PaintingByDragTogglesEachCellEnteredAndBackOver) {
  Script s;
  s.Call([] { Cell(1, 1) = 2; });  // outside the cross; make it an empty hole left by a game
  s.Call(SomeHistory);
  // Across three cells of the middle row and back over the first two.
  s.Move(PreviewX(2), PreviewY(3)).Press();
  for (int x : {3, 4, 3, 2}) s.Move(PreviewX(x), PreviewY(3));
  s.Release();
  Check(s, [] {
    EXPECT_EQ(Cell(3, 4), 1);  // toggled twice
    EXPECT_EQ(Cell(4, 4), 1);  // toggled twice
    EXPECT_EQ(Cell(5, 4), 0);  // once
    EXPECT_EQ(Px(PreviewX(2), PreviewY(3)), 3);
    EXPECT_EQ(Px(PreviewX(4), PreviewY(3)), 0);
    // The pointer rests on the first cell: it keeps the yellow frame, the others have none.
    EXPECT_EQ(Px(120 + 28 * 2 + 2, PreviewY(3)), 14);
    EXPECT_EQ(Px(120 + 28 * 3 + 2, PreviewY(3)), 3);
    EXPECT_EQ(Px(120 + 28 * 4 + 2, PreviewY(3)), 0);
    EXPECT_TRUE(G().ZmenaPole);
    EXPECT_TRUE(G().HraPoprve);
    EXPECT_EQ(LogLength(), 3);  // painting leaves the log alone
  });
  s.Click(PreviewX(0), PreviewY(0));  // an empty hole becomes outside the board
  Check(s, [] { EXPECT_EQ(Cell(1, 1), 0); });
  s.Click(PreviewX(0), PreviewY(0));
  Check(s, [] {
    EXPECT_EQ(Cell(1, 1), 1);
    EXPECT_EQ(Px(PreviewX(0), PreviewY(0)), 3);
  });
  EXPECT_FALSE(RunMenu(s));
}

TEST_F(MenuEditor, SliderArrowsMoveTheKnobAPixelPer50msWithinTheTrack) {
  Script s;
  s.Move(Centre(8, true), Centre(8, false)).Press().Wait(500).Release();  // past the end
  Check(s, [] {
    EXPECT_EQ(G().MysCit.x1, 217);
    EXPECT_EQ(G().MysCit.x2, 237);
    EXPECT_EQ(platform::Pointer().mickeysX, 1);
    EXPECT_EQ(Px(218, 190), 11);  // the knob's light edge
    EXPECT_EQ(Px(215, 190), 9);   // the column it left is track again
  });
  s.Move(Centre(7, true), Centre(7, false)).Press().Wait(170).Release();
  Check(s, [] {
    const int x1 = G().MysCit.x1;
    EXPECT_GE(x1, 211);  // about one pixel per 50 ms
    EXPECT_LE(x1, 214);
    EXPECT_EQ(platform::Pointer().mickeysX, 218 - x1);
    EXPECT_EQ(platform::Pointer().mickeysY, 218 - x1);
    EXPECT_EQ(Px(x1 + 21, 190), 9);
  });
  EXPECT_FALSE(RunMenu(s));
}

TEST_F(MenuEditor, KnobDragFollowsMotionInsideItsHeightAndStopsAtTheTrack) {
  Script s;
  s.Move(222, 190).Press();
  s.Move(212, 190);  // 10 left
  s.Move(200, 210);  // below the knob: ignored
  s.Move(190, 190);  // back in: only this 10 counts
  Check(s, [] {
    EXPECT_EQ(G().MysCit.x1, 192);
    EXPECT_EQ(Px(200, 190), 1);  // drawn with the highlighted face
    EXPECT_EQ(Px(215, 190), 9);  // the old knob erased
  });
  s.Move(140, 190);  // 50 more would leave the track: the knob stays
  s.Move(150, 190);  // 10 right
  s.Release();
  Check(s, [] {
    EXPECT_EQ(G().MysCit.x1, 202);
    EXPECT_EQ(G().MysCit.x2, 222);
    EXPECT_EQ(platform::Pointer().mickeysX, 16);
  });
  EXPECT_FALSE(RunMenu(s));
}

}  // namespace
