/*
 * Runs the message box and the input helpers beside it on the headless backend, with scripted keys
 * and mouse steps in place of a user. The fixture draws a board, keeps a copy of the framebuffer
 * and opens the box; the tests then compare pixels, pointer state and the last polled mouse values
 * in G(). A run gives true when its body returns and false when the script runs out first, so
 * false means the box was still waiting.
 */
#include "ui/message.h"

#include <vector>

#include "board/render.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "shell/mouse.h"
#include "support/fixture.h"

namespace {

using platform::Script;

std::vector<std::uint8_t> Screen() {
  return {platform::Framebuffer(), platform::Framebuffer() + kScreenW * kScreenH};
}

// The standard 37-hole board on the play screen under the box, the pointer shown and
// confined as the play screen has it.
class MessageBox : public HeadlessTest {
 protected:
  void DrawBoard() {
    G().PoleSirka = 7;
    G().PoleVyska = 7;
    G().Velikost = 40;
    NewPole();
    for (int y = 1; y <= 7; ++y) {
      for (int x = 1; x <= 7; ++x) {
        // A cell is cut off only when both coordinates lie in the outer two: (2, 6) gives 0, but
        // (2, 4) gives 1.
        const bool corner = (x < 3 || x > 5) && (y < 3 || y > 5);
        Cell(x, y) = corner ? 0 : (x == 4 && y == 4 ? 2 : 1);
      }
    }
    ClearDevice();
    NakresliSachovnici(G().Pole, true);
    DefRozsahX(0, 639);
    DefRozsahY(0, 479);
    ZobrazKurzor();
  }
  // Runs a message box over the board with the script; true when the box closed. A short
  // wait ends every script, so the box has polls left after its last input.
  bool Show(Script script) {
    script.Wait(20);
    return platform::RunHeadless(std::move(script), [this] {
      DrawBoard();
      // Taken after the board is drawn and before the box opens, so equality with it later proves
      // that the box put back what it covered.
      before_ = Screen();
      Zprava("PLOCHA JE PRILIS VELKA", "PRO TUTO OBRAZOVKU");
    });
  }
  std::vector<std::uint8_t> before_;
};

TEST_F(MessageBox, ClosesOnItsKeysAndPutsTheScreenBack) {
  struct Case {
    const char* name;
    Script script;
  };
  const Case cases[] = {
      {"Enter", Script().Key(13)},
      {"Esc", Script().Key(27)},
      {"O", Script().Key('O')},
      {"o", Script().Key('o')},
      {"End", Script().ExtKey(platform::scan::End)},
      {"other keys first", Script().Key('x').ExtKey(platform::scan::Up).Key(13)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Show(c.script)) << c.name;
    EXPECT_EQ(Screen(), before_) << c.name;
    const auto& p = platform::Pointer();
    EXPECT_EQ(p.level, 0) << c.name;
    // Closing leaves neither the full-screen range set by DrawBoard nor the box's own, but this
    // one.
    EXPECT_EQ(p.minX, 103);
    EXPECT_EQ(p.maxX, 537);
    EXPECT_EQ(p.minY, 43);
    EXPECT_EQ(p.maxY, 437);
  }
}

TEST_F(MessageBox, OnlyALeftClickStrictlyInsideOkClosesIt) {
  ASSERT_TRUE(Show(Script().Click(320, 275)));
  EXPECT_EQ(Screen(), before_);
  EXPECT_EQ(G().Stisk, 0);  // it waited for the release

  // The click closes on the press and waits for the release wherever it happens.
  ASSERT_TRUE(Show(Script().Move(271, 261).Press().Move(400, 200).Wait(50).Release()));
  EXPECT_EQ(G().Stisk, 0);
  EXPECT_EQ(G().Hor, 400);
  EXPECT_EQ(G().Ver, 200);

  struct Case {
    int x, y, buttons;
  };
  // The first four points lie on the button's edge lines, which don't count as inside. Button mask
  // 3 includes the left button and still must not close the box.
  for (const Case c : {Case{270, 275, 1}, Case{370, 275, 1}, Case{320, 260, 1}, Case{320, 290, 1},
                       Case{320, 275, 2}, Case{320, 275, 3}, Case{200, 200, 1}}) {
    EXPECT_FALSE(Show(Script().Click(c.x, c.y, c.buttons)))
        << c.x << "," << c.y << " buttons " << c.buttons;
  }
}

TEST_F(MessageBox, DrawsARedFrameWithTwoLinesAndConfinesThePointer) {
  std::vector<std::uint8_t> shown;
  platform::PointerState during{};
  Script script;
  // The picture has to be taken from within the script, while the box is open, because closing it
  // restores the screen.
  script.Wait(5).Call([&] {
    shown = Screen();
    during = platform::Pointer();
  });
  script.Key(13);
  ASSERT_TRUE(Show(script));
  auto px = [&](int x, int y) { return shown[y * kScreenW + x]; };
  EXPECT_EQ(px(140, 240), 4);   // inside
  EXPECT_EQ(px(126, 240), 12);  // outline
  EXPECT_EQ(px(124, 240), 0);   // black line outside
  EXPECT_EQ(px(275, 285), 5);   // the button's face
  EXPECT_EQ(px(271, 275), 13);
  EXPECT_EQ(px(369, 275), 0);
  // Counting lit pixels shows that both texts were drawn without tying the test to exact glyph
  // shapes.
  int white = 0, yellow = 0;
  for (int y = 180; y < 258; ++y) {
    for (int x = 130; x < 510; ++x) white += px(x, y) == 15;
  }
  for (int y = 262; y < 289; ++y) {
    for (int x = 272; x < 368; ++x) yellow += px(x, y) == 14;
  }
  EXPECT_GT(white, 100);
  EXPECT_GT(yellow, 20);
  EXPECT_EQ(during.level, 0);
  EXPECT_EQ(during.minX, 126);
  EXPECT_EQ(during.maxX, 514);
  EXPECT_EQ(during.minY, 176);
  EXPECT_EQ(during.maxY, 304);
}

TEST_F(MessageBox, LinesAreCutToThirtyCharacters) {
  auto picture = [](const std::string& line) {
    std::vector<std::uint8_t> shown;
    Script script;
    script.Wait(5).Call([&] { shown = Screen(); }).Key(27).Wait(20);
    platform::RunHeadless(script, [&] { Zprava(line, line); });
    return shown;
  };
  // 26 letters and 4 digits make exactly 30. Five more characters must change nothing, while one
  // fewer must change the picture, so the cut comes neither later nor earlier.
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  const auto cut = picture(thirty);
  EXPECT_EQ(picture(thirty + "45678"), cut);
  EXPECT_NE(picture(thirty.substr(0, 29)), cut);
}

TEST_F(MessageBox, ReadCharNormalisesKeys) {
  // Extended keys arrive as the character with their scan code: Up is 72, 'H', Down is 80, 'P',
  // and End is 79, 'O'. '{' directly follows 'z' in ASCII, so it checks the upper end of the
  // capitalising range.
  Script script;
  script.Key('h').Key('H').ExtKey(platform::scan::Up).Key('p').ExtKey(platform::scan::Down);
  script.ExtKey(platform::scan::End).Key('1').Key(13).ExtKey(24).Key('z').Key('{');
  std::string got;
  ASSERT_TRUE(platform::RunHeadless(script, [&] {
    // One read for each of the 11 scripted keys; another would run the script out and make the run
    // false.
    for (int i = 0; i < 11; ++i) {
      char ch = 0;
      ReadChar(ch);
      got += ch;
    }
  }));
  EXPECT_EQ(got, std::string("HHHPPO1\r\x18Z{"));
}

TEST_F(MessageBox, VybyjStiskWaitsForTheRelease) {
  // Nothing down at the last poll: returns without polling again.
  ASSERT_TRUE(platform::RunHeadless(Script().Press(), [] {
    G().Stisk = 0;
    VybyjStisk();
  }));
  // The scripted press is still queued, which shows that no poll took it.
  EXPECT_EQ(platform::PendingSteps(), 1u);

  ASSERT_TRUE(platform::RunHeadless(Script().Press().Move(50, 60).Wait(30).Release(), [] {
    // This poll takes the press, so the wait starts with a button down and must poll on through
    // the move to the release.
    Poll();
    VybyjStisk();
  }));
  EXPECT_EQ(G().Stisk, 0);
  EXPECT_EQ(G().Hor, 50);
  EXPECT_EQ(G().Ver, 60);
}

}  // namespace
