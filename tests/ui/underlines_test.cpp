// The hot-key underlines of every screen that has them (main menu, game, replay, quit dialog),
// read off the screen's own picture: each stands under the middle of its letter, and the
// caption it belongs to stands on a baseline above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/play.h"
#include "menu/menu.h"
#include "movelog/log.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "replay/replay.h"
#include "support/board.h"
#include "support/fixture.h"
#include "support/menu_script.h"
#include "support/screen.h"

using menutest::Picture;
using menutest::Snap;
using platform::Script;

namespace {

constexpr int kCaptionColour = 14;

// A caption as a screen draws it: centred both ways at (x, y), its underlined letter, the row of
// its underline and the button face around it.
struct Caption {
  const char* text;
  int size, x, y, letter, underlineY;
  int faceX1, faceY1, faceX2, faceY2;
};

// The main menu's buttons 10 to 16: caption at (x1 + 95, y1 + 7), underline at y1 + 21.
Caption MenuButton(const char* text, int y1, int letter) {
  return {text, 1, 435, y1 + 7, letter, y1 + 21, 342, y1 + 2, 518, y1 + 23};
}
// The game's and the replay's buttons k at y1 = 20, 70, ...: caption at (x, y1 + 10),
// underline at y1 + 25. The game repaints a button's face up to x = 632 when it highlights it;
// the replay's faces are the boxes' own, up to 633.
Caption SideButton(const char* text, int x, int k, int letter, int faceX2) {
  const int y1 = 20 + 50 * (k - 1);
  return {text, 1, x, y1 + 10, letter, y1 + 25, 472, y1 + 2, faceX2, y1 + 27};
}
Caption GameButton(const char* text, int k, int letter) {
  return SideButton(text, 552, k, letter, 632);
}
Caption ReplayButton(const char* text, int k) {
  return SideButton(text, 553, k, 0, 633);
}

const std::vector<Caption> kMenu = {
    MenuButton("HRA", 50, 0),          MenuButton("KONEC", 85, 0),
    MenuButton("ULOZ POLE", 120, 0),   MenuButton("NAHRAJ POLE", 155, 0),
    MenuButton("ULOZ HRU", 190, 1),    MenuButton("NAHRAJ HRU", 225, 1),
    MenuButton("PREHRAJ HRU", 260, 0),
};
const std::vector<Caption> kGame = {
    GameButton("HLAVNI MENU", 1, 0),  GameButton("O TAH ZPET", 2, 0),
    GameButton("VSECHNO ZPET", 3, 0), GameButton("LET DO IT ME", 4, 0),
    GameButton("TAH DOPREDU", 5, 4),  GameButton("JED DO KONCE", 6, 0),
};
const std::vector<Caption> kReplay = {
    ReplayButton("POKRACUJ", 1),
    ReplayButton("HLAVNI MENU", 2),
    ReplayButton("VSECHNY TAHY", 3),
};
const std::vector<Caption> kQuit = {
    {"ANO", 2, 200, 260, 0, 275, 152, 252, 248, 278},
    {"NE", 2, 440, 260, 0, 275, 392, 252, 488, 278},
};

// How far an underline's centre may stand from its letter's centre. The game screen's
// "VSECHNO ZPET", "LET DO IT ME" and "JED DO KONCE" have underlines that all begin at x = 478
// under captions centred at 552, as if the three were equally wide; the widest and the
// narrowest of them are the ones nearest this bound.
constexpr double kAllowed = 2;

// The pixels of the caption colour inside the rectangle, row by row.
std::vector<bool> Ink(const Picture& p, int x1, int y1, int x2, int y2) {
  return menutest::Mask(p, x1, y1, x2, y2, kCaptionColour);
}

// The caption alone on a cleared screen, drawn with justification horiz at x.
Picture Drawn(const Caption& c, Word horiz, int x, const std::string& text) {
  ClearDevice();
  SetTextStyle(ComplexFont, HorizDir, c.size);
  SetTextJustify(horiz, CenterText);
  SetColor(kCaptionColour);
  OutTextXY(x, c.y, text);
  return Snap();
}

struct Columns {
  int first = kScreenW, last = -1;
  double Centre() const { return (first + last) / 2.0; }
};

// The columns of row y in the caption colour between x1 and x2; every one of them between the
// first and the last must be lit (a single line).
Columns Run(const Picture& p, int y, int x1, int x2, bool* gap) {
  Columns r;
  for (int x = x1; x <= x2; ++x)
    if (menutest::At(p, x, y) == kCaptionColour) {
      if (r.last >= 0 && x != r.last + 1) *gap = true;
      r.first = std::min(r.first, x);
      r.last = x;
    }
  return r;
}

// The columns inked by the underlined letter: the caption's start up to and with that letter,
// drawn from the caption's left edge, less the same start without it.
Columns LetterColumns(const Caption& c, int left) {
  const std::string text = c.text;
  const Picture with = Drawn(c, LeftText, left, text.substr(0, std::size_t(c.letter) + 1));
  const Picture without = Drawn(c, LeftText, left, text.substr(0, std::size_t(c.letter)));
  Columns cols;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (menutest::At(with, x, y) == kCaptionColour &&
          menutest::At(without, x, y) != kCaptionColour) {
        cols.first = std::min(cols.first, x);
        cols.last = std::max(cols.last, x);
      }
  return cols;
}

// Checks every caption of a screen's picture; the device is used for drawing afterwards.
void CheckUnderlines(const Picture& screen, const std::vector<Caption>& captions) {
  ASSERT_FALSE(screen.empty()) << "the screen was not reached";
  for (const Caption& c : captions) {
    SCOPED_TRACE(c.text);
    // The underline: one line on its row, inside the face.
    bool gap = false;
    const Columns under = Run(screen, c.underlineY, c.faceX1, c.faceX2, &gap);
    ASSERT_GE(under.last, 0) << "no underline at y " << c.underlineY;
    EXPECT_FALSE(gap);

    // The caption on the screen is the caption as the device draws it centred at (x, y), and
    // nothing of it reaches the underline's row or below: its baseline stands above.
    const Picture alone = Drawn(c, CenterText, c.x, c.text);
    EXPECT_EQ(Ink(screen, c.faceX1, c.faceY1, c.faceX2, c.underlineY - 1),
              Ink(alone, c.faceX1, c.faceY1, c.faceX2, c.underlineY - 1));
    EXPECT_EQ(Ink(alone, 0, 0, kScreenW - 1, c.faceY1 - 1),
              std::vector<bool>(std::size_t(kScreenW) * std::size_t(c.faceY1), false))
        << "the caption reaches above its face";
    EXPECT_EQ(Ink(alone, 0, 0, c.faceX1 - 1, kScreenH - 1),
              std::vector<bool>(std::size_t(c.faceX1) * std::size_t(kScreenH), false))
        << "the caption reaches left of its face";
    EXPECT_EQ(
        Ink(alone, c.faceX2 + 1, 0, kScreenW - 1, kScreenH - 1),
        std::vector<bool>(std::size_t(kScreenW - 1 - c.faceX2) * std::size_t(kScreenH), false))
        << "the caption reaches right of its face";
    EXPECT_EQ(
        Ink(alone, 0, c.underlineY, kScreenW - 1, kScreenH - 1),
        std::vector<bool>(std::size_t(kScreenW) * std::size_t(kScreenH - c.underlineY), false))
        << "the caption reaches the underline's row";

    // The same caption drawn left-justified from its left edge is the same picture, so the
    // letter's columns found from that edge are the screen's.
    SetTextStyle(ComplexFont, HorizDir, c.size);
    const int left = c.x - TextWidth(c.text) / 2;
    ASSERT_EQ(Drawn(c, LeftText, left, c.text), alone);
    const Columns letter = LetterColumns(c, left);
    ASSERT_GE(letter.last, 0);

    const double offset = under.Centre() - letter.Centre();
    ::testing::Test::RecordProperty(std::string(c.text) + " at " + std::to_string(c.y),
                                    std::to_string(offset));
    EXPECT_LE(std::abs(offset), kAllowed) << "underline " << under.first << ".." << under.last
                                          << ", letter " << letter.first << ".." << letter.last;
  }
}

class Underlines : public HeadlessTest {};

TEST_F(Underlines, MainMenuAndQuitDialog) {
  Picture menu, quit;
  Script s;
  menutest::Check(s, [&] { menu = Snap(); }).Key('K');
  menutest::Check(s, [&] { quit = Snap(); }).Key(Esc);
  menutest::RunMenu(s);
  CheckUnderlines(menu, kMenu);
  CheckUnderlines(quit, kQuit);
}

TEST_F(Underlines, GameScreen) {
  Picture game;
  Script s;
  menutest::Check(s, [&] { game = Snap(); }).Key('H');
  platform::RunHeadless(menutest::EveryStepSeen(s), [] {
    SetBoard({"ooooo", "ooooo", "ooooo"}, 40);
    CreateLog();
    Hra();
  });
  CheckUnderlines(game, kGame);
}

TEST_F(Underlines, ReplayScreen) {
  Picture replay;
  Script s;
  menutest::Check(s, [&] { replay = Snap(); }).Key(Esc);
  platform::RunHeadless(dialogs_test::Padded(s), [] {
    SetBoard({"ooooo", "ooooo", "ooooo"}, 40);
    CreateLog();
    dialogs_test::WriteLog({8, 6, 8});  // the hole (3, 2), then (1, 2) over (2, 2) into it
    PrehrajHru();
  });
  CheckUnderlines(replay, kReplay);
}

}  // namespace
