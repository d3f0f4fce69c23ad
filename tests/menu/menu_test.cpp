// The main screen: what it draws at the start, the highlight that follows the pointer, the
// hot keys and the refusal of a board too large to play.
#include <algorithm>
#include <filesystem>

#include "board/board.h"
#include "movelog/log.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "support/fixture.h"
#include "support/menu_script.h"

using namespace menutest;
using platform::Script;

namespace {

// A point on the face of control i away from its caption.
int FaceX(int i) {
  return Misto[i].x1 + 4;
}
int FaceY(int i) {
  return Misto[i].y1 + 4;
}

class MenuScreen : public HeadlessTest {};

TEST_F(MenuScreen, StartDrawsPanelControlsNumbersPreviewAndKnob) {
  Picture shown;
  Script s;
  Check(s, [&] { shown = Snap(); });
  EXPECT_FALSE(RunMenu(s));  // the menu waits for input

  // The panel: blue outline, cyan inside, black around it.
  EXPECT_EQ(At(shown, 100, 200), 1);
  EXPECT_EQ(At(shown, 540, 300), 1);
  EXPECT_EQ(At(shown, 300, 430), 3);
  EXPECT_EQ(At(shown, 60, 200), 0);
  // Every control raised, with its face, light top edge and dark bottom edge.
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17}) {
    SCOPED_TRACE(i);
    const TMisto& c = Misto[i];
    EXPECT_EQ(At(shown, FaceX(i), FaceY(i)), 9);
    EXPECT_EQ(At(shown, (c.x1 + c.x2) / 2, c.y1 + 1), 11);
    EXPECT_EQ(At(shown, (c.x1 + c.x2) / 2, c.y2 - 1), 0);
  }
  // The hot-key underline under the H of HRA.
  EXPECT_EQ(At(shown, 340 + 80, 50 + 21), 14);
  // The sample window is black around the 40-pixel sample cell.
  EXPECT_EQ(At(shown, 450, 400), 0);
  EXPECT_EQ(At(shown, 350 + 4, 330 + 4), 3);

  // The knob at 212 on the track, and the speed it gives.
  EXPECT_EQ(G().MysCit.x1, 212);
  EXPECT_EQ(At(shown, 213, 190), 11);
  EXPECT_EQ(At(shown, 222, 190), 9);
  EXPECT_EQ(At(shown, 231, 190), 0);
  EXPECT_EQ(At(shown, 200, 190), 9);
  EXPECT_EQ(platform::Pointer().mickeysX, 6);
  EXPECT_EQ(platform::Pointer().mickeysY, 6);

  // The preview of the standard board: 37 cells of the shape in cyan, the rest black.
  ASSERT_EQ(G().PoleSirka, 7);
  ASSERT_EQ(G().PoleVyska, 7);
  int cells = 0;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool inShape = Polexy(static_cast<Byte>(y + 1), static_cast<Byte>(x + 1)) != 0;
      cells += inShape;
      EXPECT_EQ(At(shown, PreviewX(x), PreviewY(y)), inShape ? 3 : 0) << x << "," << y;
    }
  EXPECT_EQ(cells, 37);

  // An empty move log is on disk; the game waits for a starting hole.
  EXPECT_TRUE(std::filesystem::exists(kMoveLogName));
  EXPECT_EQ(std::filesystem::file_size(kMoveLogName), 0u);
  EXPECT_TRUE(G().HraPoprve);
  EXPECT_EQ(G().PoziceZaznam, 0);

  // The numbers 7, 7 and 40, as the bitmap font draws them at size 2.
  struct Field {
    int y1;
    const char* text;
  };
  for (Field f : {Field{50, "7"}, Field{85, "7"}, Field{120, "40"}}) {
    SCOPED_TRACE(f.text);
    const auto drawn = Mask(shown, 263, f.y1, 297, f.y1 + 25, 15);
    EXPECT_EQ(drawn, TextMask(DefaultFont, 2, CenterText, 280, f.y1 + 13, f.text, 263, f.y1, 297,
                              f.y1 + 25));
  }
}

TEST_F(MenuScreen, HighlightFollowsThePointer) {
  Script s;
  s.Move(430, 62);  // HRA
  Check(s, [] {
    EXPECT_EQ(Px(FaceX(10), FaceY(10)), 1);
    EXPECT_EQ(Px(FaceX(11), FaceY(11)), 9);
  });
  s.Move(430, 97);  // KONEC
  Check(s, [] {
    EXPECT_EQ(Px(FaceX(10), FaceY(10)), 9);
    EXPECT_EQ(Px(FaceX(11), FaceY(11)), 1);
  });
  s.Move(340, 97);  // on KONEC's border: over no control
  Check(s, [] { EXPECT_EQ(Px(FaceX(11), FaceY(11)), 9); });
  s.Move(222, 190);  // inside the knob
  Check(s, [] { EXPECT_EQ(Px(222, 190), 1); });
  s.Move(180, 190);  // on the track beside the knob: nothing
  Check(s, [] {
    EXPECT_EQ(Px(222, 190), 9);
    EXPECT_EQ(MS().pozice, 0);
  });
  s.Move(PreviewX(3), PreviewY(3));  // a preview cell gets the yellow frame
  Check(s, [] { EXPECT_EQ(Px(120 + 28 * 3 + 2, PreviewY(3)), 14); });
  s.Move(200, 140);
  Check(s, [] { EXPECT_EQ(Px(120 + 28 * 3 + 2, PreviewY(3)), 3); });
  EXPECT_FALSE(RunMenu(s));
}

TEST_F(MenuScreen, PlayRefusesABoardTooLargeAndLeavesTheMenuAsItWas) {
  Picture before;
  Script s;
  s.Call([] { G().Velikost = 75; });  // 7 x 76 does not fit left of the buttons
  s.Move(430, 62);
  Check(s, [&] { before = Snap(); });
  s.Press().Release();
  Check(s, [] {
    EXPECT_EQ(Px(200, 280), 4);  // the red message box
    EXPECT_TRUE(G().HraPoprve);
  });
  s.Key(Enter);
  Check(s, [&] {
    // Only the button column differs: HRA shows it was released, and the message box moved
    // the pointer onto another button. A redrawn menu would show the ring on "+-".
    EXPECT_TRUE(SameOutside(Snap(), before, 340, 50, 520, 285));
    EXPECT_FALSE(G().ZmenaPole);
    EXPECT_EQ(platform::Pointer().minX, 103);
    EXPECT_EQ(platform::Pointer().maxY, 437);
  });
  EXPECT_FALSE(RunMenu(s));
}

// Back from the game screen the menu is drawn afresh. Opened by a click, the button under
// the pointer is highlighted again at once; opened by key, it stays plain until the pointer
// moves to another control.
TEST_F(MenuScreen, ReturnFromTheGameScreen) {
  Script s;
  s.Move(430, 62).Press().Release();
  Check(s, [] { EXPECT_EQ(Px(300, 430), 0); });  // the game screen
  s.Key('H');
  Check(s, [] {
    EXPECT_EQ(Px(300, 430), 3);
    EXPECT_EQ(Px(FaceX(10), FaceY(10)), 1);
    EXPECT_EQ(Px(FaceX(17), FaceY(17)), 9);  // no ring left on "+-"
  });
  s.Key('H');
  Check(s, [] { EXPECT_EQ(Px(300, 430), 0); });
  s.Key('H');
  Check(s, [] { EXPECT_EQ(Px(FaceX(10), FaceY(10)), 9); });
  s.Move(430, 97);
  Check(s, [] {
    EXPECT_EQ(Px(FaceX(10), FaceY(10)), 9);
    EXPECT_EQ(Px(FaceX(11), FaceY(11)), 1);
  });
  EXPECT_FALSE(RunMenu(s));
}

// A board loaded by hot key while the pointer rests on a preview cell that the new board does
// not have: when the pointer moves on, that cell's mark is not "removed" by reading past the
// end of the board.
TEST_F(MenuScreen, MarkOfACellTheLoadedBoardLacks) {
  std::vector<unsigned char> wide = {15, 3, 40, 212, 0};
  wide.resize(5 + 15 * 3, 1);
  WriteFile("WIDE.pol", wide);
  // Zeros behind the end of the smaller boards to come: a read past the end would take the
  // cell for one outside the board and draw a black frame on the panel.
  G().PoleSirka = 15;
  G().PoleVyska = 15;
  NewPole();
  DisposePole();
  Script s;
  s.Move(PreviewX(6), PreviewY(6)).Key('N');
  s.Click(320, 159);  // WIDE, the second name of the list
  Check(s, [] {
    ASSERT_EQ(G().PoleSirka, 15);
    // Where cell (6, 6) lies with the new preview's 13-pixel cells: plain panel.
    const auto cyan = Mask(Snap(), 195, 295, 215, 315, 3);
    EXPECT_EQ(std::count(cyan.begin(), cyan.end(), false), 0);
  });
  EXPECT_FALSE(RunMenu(s));
}

// A menu button acts on the left button alone, and on the control under the pointer when the
// earlier handlers are done: the slider arrows and the preview let go when the pointer leaves
// them, the size arrows hold on wherever it goes.
TEST_F(MenuScreen, WhichPressOpensTheGameScreen) {
  struct Case {
    const char* name;
    int x, y, buttons;  // where the press starts; it is released on HRA
    bool opens;
  };
  const Case cases[] = {
      {"left on HRA", 430, 62, 1, true},
      {"right on HRA", 430, 62, 2, false},
      {"both on HRA", 430, 62, 3, false},
      {"left in the preview", PreviewX(3), PreviewY(3), 1, true},
      {"left on the knob-right arrow", 250, 190, 1, true},
      {"left on the width-up arrow", 310, 62, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    ResetMenuState();
    bool game = false;
    Script s;
    s.Move(c.x, c.y).Press(c.buttons).Wait(60).Move(430, 62).Release();
    Check(s, [&] { game = Px(300, 430) == 0; });
    EXPECT_FALSE(RunMenu(s));
    EXPECT_EQ(game, c.opens);
  }
}

// The hot keys, by what the screen shows after them.
enum class Seen { Nothing, GameScreen, QuitDialog, OtherScreen };

Seen WhatIsShown(const Picture& menu) {
  const Picture now = Snap();
  if (now == menu) return Seen::Nothing;
  if (At(now, 300, 430) == 0 && At(now, 475, 30) == 9) return Seen::GameScreen;
  if (At(now, 320, 240) == 1 && At(now, 300, 430) == 3) return Seen::QuitDialog;
  return Seen::OtherScreen;
}

TEST_F(MenuScreen, HotKeys) {
  struct Case {
    const char* name;
    bool extended;
    char key;
    Seen seen;
  };
  const Case cases[] = {
      {"h", false, 'h', Seen::GameScreen},   {"H", false, 'H', Seen::GameScreen},
      {"k", false, 'k', Seen::QuitDialog},   {"K", false, 'K', Seen::QuitDialog},
      {"Esc", false, Esc, Seen::QuitDialog}, {"u", false, 'u', Seen::OtherScreen},
      {"n", false, 'n', Seen::OtherScreen},  {"l", false, 'l', Seen::OtherScreen},
      {"a", false, 'a', Seen::OtherScreen},  {"p", false, 'p', Seen::OtherScreen},
      {"x", false, 'x', Seen::Nothing},      {"Up", true, 72, Seen::Nothing},
      {"Left", true, 75, Seen::Nothing},     {"Right", true, 77, Seen::Nothing},
      {"Down", true, 80, Seen::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    ResetMenuState();
    Picture menu;
    Seen seen = Seen::Nothing;
    Script s;
    Check(s, [&] { menu = Snap(); });
    if (c.extended)
      s.ExtKey(static_cast<std::uint8_t>(c.key));
    else
      s.Key(c.key);
    Check(s, [&] { seen = WhatIsShown(menu); });
    EXPECT_FALSE(RunMenu(s));
    EXPECT_EQ(seen, c.seen);
  }
}

}  // namespace
