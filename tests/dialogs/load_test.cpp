// The load dialog, run headless over the main menu, and the round trips with the save dialog.
#include <cstdio>

#include "board/board.h"
#include "dialogs/dialogs.h"
#include "formats/formats.h"
#include "menu/menu.h"
#include "movelog/log.h"
#include "platform/dosfs.h"
#include "platform/mouse.h"
#include "support/fixture.h"
#include "support/screen.h"

using namespace dialogs_test;
using platform::RunHeadless;
using platform::Script;

namespace {

constexpr int kRowX = 320;
// The middle of row k (from 1) of the list.
int RowY(int k) {
  // Rows are 40 pixels apart and the first starts at y 104, so row 1 gives 119 and row 7 gives
  // 359.
  return 104 + 40 * (k - 1) + 15;
}

// Load and Save draw the main menu and then open a dialog over it, while the script supplies keys
// and pointer moves. Their result is true when the dialog ended by itself and false when the
// script ran out with it still open, so ASSERT_TRUE around them also proves that the dialog
// closed.
class LoadDialogTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetBoard({"ooooooo", "ooooooo", "ooo_ooo"}, 40, 212);
    CreateLog();
  }
  static bool Load(bool hru, Script s) {
    return RunHeadless(Padded(std::move(s)), [hru] {
      NakresliMenu();
      NahrajCo(hru, RefreshAfterLoad);
    });
  }
  static bool Save(bool hru, Script s) {
    return RunHeadless(Padded(std::move(s)), [hru] {
      NakresliMenu();
      UlozitCo(hru);
    });
  }
  // A board file of w x h cells, all in the shape, with cell size v and knob x1.
  static void BoardFile(const std::string& name, int w, int h, int v, int knob) {
    // The header is five bytes: width, height, cell size and the knob's x with its low byte first.
    // A knob at 200 is stored as 200, 0.
    std::vector<unsigned char> b = {
        static_cast<unsigned char>(w), static_cast<unsigned char>(h), static_cast<unsigned char>(v),
        static_cast<unsigned char>(knob & 0xff), static_cast<unsigned char>(knob >> 8)};
    // Growing the vector keeps the header and fills the new places with 1, so a 3 x 3 board makes
    // 14 bytes.
    b.resize(5 + static_cast<std::size_t>(w * h), 1);
    WriteFile(name, b);
  }
  static bool UpArrow() { return Px(320, 77) == 15; }
  static bool DownArrow() { return Px(320, 403) == 15; }
  // The names are compared as pixels, not as text. The region stays inside one row, y 108 to 130
  // for row 1, so neighbouring rows cannot affect it.
  static std::vector<std::uint8_t> RowText(int k) {
    const int top = 104 + 40 * (k - 1);
    return Region(244, top + 4, 396, top + 26);
  }
};

// The displays of the main menu that follow the board: knob, sample cell and preview.
void ExpectMenuShows(int w, int h, int v, int knob) {
  const auto Px = [](int x, int y) { return platform::Framebuffer()[y * kScreenW + x]; };
  EXPECT_EQ(Px(knob + 1, 190), 11) << "knob's light edge";
  EXPECT_EQ(Px(knob + 10, 190), 9) << "knob's face";
  // The sample cell's top left is (350, 330). With v = 27 its shadow edge is looked for at x 376
  // and the empty background at x 379, so a larger cell left from before the load would be
  // noticed.
  EXPECT_EQ(Px(350 + v - 1, 330 + v / 2), 1) << "sample cell's shadow edge";
  EXPECT_EQ(Px(350 + v + 2, 330 + v / 2), 0) << "nothing right of the sample cell";
  // The preview fits the longer side into 200 pixels: 5 x 4 gives a pitch of 40 and a first cell
  // with its middle at (140, 240). The board's first cell must be in the shape, or that pixel is
  // not the face colour.
  const int dilek = 200 / std::max(w, h);
  EXPECT_EQ(Px(120 + dilek / 2, 220 + dilek / 2), 3) << "preview's first cell";
}

TEST_F(LoadDialogTest, SavedBoardLoadsBackWithItsDisplaysAndSensitivity) {
  SetBoard({"o.ooo", "ooooo", "oo.oo", ".ooo."}, 27, 170);
  const auto saved = Cells();
  G().AktualniNazevPole = "";
  ASSERT_TRUE(Save(false, Script().Keys("tvar").Key(13)));
  // Size, shape, cell size, knob and name all differ from the saved ones, so a value the load
  // fails to restore shows up below.
  SetBoard({"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo"}, 60, 212);
  G().AktualniNazevPole = "JINE";
  ASSERT_TRUE(Load(false, Tapped(kRowX, RowY(1))));
  EXPECT_EQ(G().PoleSirka, 5);
  EXPECT_EQ(G().PoleVyska, 4);
  EXPECT_EQ(G().Velikost, 27);
  EXPECT_EQ(G().MysCit.x1, 170);
  EXPECT_EQ(G().MysCit.x2, 190);
  EXPECT_EQ(G().MysCit.y1, 180);
  EXPECT_EQ(G().MysCit.y2, 200);
  EXPECT_EQ(G().AktualniNazevPole, "TVAR");
  EXPECT_TRUE(G().ZmenaPole);
  EXPECT_EQ(Cells(), saved);
  // The pointer's mickeys follow the loaded knob's right edge: x2 = 170 + 20 = 190 gives 48.
  EXPECT_EQ(platform::Pointer().mickeysX, 237 - 190 + 1);
  EXPECT_EQ(platform::Pointer().mickeysY, 237 - 190 + 1);
  ExpectMenuShows(5, 4, 27, 170);
  // Column 2 of row 1 is '.' in the saved board; at pitch 40 its middle is (180, 240).
  EXPECT_EQ(Px(120 + 40 + 20, 220 + 20), 0) << "cell outside the shape in the preview";
}

TEST_F(LoadDialogTest, SavedGameLoadsAfterANewStartAndUndoesToTheStart) {
  // The standard cross, the centre taken out, two jumps.
  ResetGlobals();
  ResetMenuState();
  CtiStandart();
  CreateLog();
  const auto full = Cells();
  Cell(4, 4) = 2;
  RecordStart(IndexOf(4, 4));
  G().HraPoprve = false;
  // The cells are set by hand and the jump is then recorded: the peg of (4, 2) goes over (4, 3)
  // into the empty centre. The next jump lands in (4, 3), which this one has just emptied, so
  // their order matters.
  Cell(4, 2) = 2, Cell(4, 3) = 2, Cell(4, 4) = 1;
  ZaznamenejDoSouboru({4, 2, 4, 4});
  Cell(2, 3) = 2, Cell(3, 3) = 2, Cell(4, 3) = 1;
  ZaznamenejDoSouboru({2, 3, 4, 3});
  const auto position = Cells();
  const auto log = LogRecords();
  ASSERT_TRUE(Save(true, Script().Keys("hra1").Key(13)));

  // A new start, as the program makes it.
  G().Zaznam.Close();
  ResetGlobals();
  ResetMenuState();
  CtiStandart();
  CreateLog();
  ASSERT_TRUE(Load(true, Tapped(kRowX, RowY(1))));
  EXPECT_EQ(G().AktualniNazevHry, "HRA1");
  // The opening removal takes one log entry and each jump two, a from and a to: 1 + 2 * 2 = 5.
  EXPECT_EQ(G().PoziceZaznam, 5);
  EXPECT_FALSE(G().HraPoprve);
  EXPECT_FALSE(G().ZmenaPole);
  EXPECT_EQ(Cells(), position);
  EXPECT_EQ(LogRecords(), log);
  ASSERT_TRUE(RunHeadless(Script(), [] {
    // Two undos take back the jumps and the third puts the centre peg back, which leaves the full
    // cross and position 0.
    for (int i = 0; i < 3; ++i) OTahZpet();
  }));
  EXPECT_EQ(G().PoziceZaznam, 0);
  EXPECT_EQ(Cells(), full);
}

TEST_F(LoadDialogTest, NothingOnDiskShowsItsMessage) {
  // No file has been written here, so the message appears in place of the list, and the one Enter
  // must end the whole call.
  for (bool hru : {false, true}) {
    const auto expected =
        MessageLook("Na disku neexistuje", hru ? "zadna ulozena hra." : "zadne ulozene pole.");
    std::vector<std::uint8_t> shown;
    ASSERT_TRUE(Load(hru, Script().Wait(20).Call([&] { shown = MessageText(); }).Key(13)));
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(LoadDialogTest, EightFilesScrollByOne) {
  for (int i = 1; i <= 8; ++i) BoardFile("F" + std::to_string(i) + ".pol", 3 + i % 5, 3, 25, 200);
  // Each flag starts as the opposite of what is expected, so a script step that never ran makes
  // the test fail.
  bool up0 = true, down0 = false, up1 = false, down1 = true;
  // Rows count from 1, so element 0 stays unused.
  std::vector<std::vector<std::uint8_t>> before(8), after(8);
  Script s;
  // A row under the pointer changes colour, so the pointer is moved off the names before their
  // pictures are taken.
  s.Move(200, 240).Wait(20).Call([&] {
    up0 = UpArrow();
    down0 = DownArrow();
    for (int k = 1; k <= 7; ++k) before[k] = RowText(k);
  });
  // The down arrow; a second click does nothing once the last name shows.
  Tap(Tap(s, 320, 403), 320, 403).Move(200, 60).Wait(20).Call([&] {
    Snapshot("load-scrolled");
    up1 = UpArrow();
    down1 = DownArrow();
    for (int k = 1; k <= 7; ++k) after[k] = RowText(k);
  });
  // Seven rows show at once, so after one step row 7 holds F8. Without the scroll the same click
  // would load F7, whose width is 5 and not 6.
  Tap(s, kRowX, RowY(7));
  ASSERT_TRUE(Load(false, s));
  EXPECT_FALSE(up0);
  EXPECT_TRUE(down0);
  EXPECT_TRUE(up1);
  EXPECT_FALSE(down1);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(after[k], before[k + 1]) << "row " << k;
  EXPECT_NE(after[7], before[7]);
  EXPECT_EQ(G().AktualniNazevPole, "F8");
  EXPECT_EQ(G().PoleSirka, 3 + 8 % 5);
}

TEST_F(LoadDialogTest, MoreThan255FilesAreListedWhole) {
  // 300 does not fit in a byte, so a list counted in one would lose names. The zero-padded numbers
  // keep name order and number order the same, and F300 alone has height 4, which identifies the
  // loaded file.
  for (int i = 1; i <= 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.pol", i);
    BoardFile(name, 3, 3 + (i == 300), 25, 200);
  }
  Script s;
  // 293 steps move the list from rows 1-7 to 294-300, which puts the last file in row 7 with
  // nothing further down.
  for (int i = 0; i < 300 - 7; ++i) Tap(s, 320, 403);
  bool down = true;
  s.Wait(20).Call([&] { down = DownArrow(); });
  Tap(s, kRowX, RowY(7));
  ASSERT_TRUE(Load(false, s));
  EXPECT_FALSE(down);
  EXPECT_EQ(G().AktualniNazevPole, "F300");
  EXPECT_EQ(G().PoleVyska, 4);
}

TEST_F(LoadDialogTest, RowFollowsThePointerAndAPressCountsWhereItWent) {
  BoardFile("A.pol", 3, 3, 25, 200);
  BoardFile("B.pol", 4, 4, 30, 150);
  int lit = -1, unlit = -1, litAgain = -1;
  Script s;
  s.Move(kRowX, RowY(1)).Wait(20).Call([&] { lit = Px(250, RowY(1)); });
  s.Move(kRowX, RowY(2)).Wait(20).Call([&] {
    unlit = Px(250, RowY(1));
    litAgain = Px(250, RowY(2));
  });
  // The button goes down on row 2 and comes up away from it. B must still load, so a row is chosen
  // by the press, unlike the save dialog's buttons, which count where the button is released.
  s.Press().Wait(5).Move(200, 300).Wait(5).Release().Wait(5);
  ASSERT_TRUE(Load(false, s));
  EXPECT_EQ(lit, 4);
  EXPECT_EQ(unlit, 9);
  EXPECT_EQ(litAgain, 4);
  EXPECT_EQ(G().AktualniNazevPole, "B");
  EXPECT_EQ(G().MysCit.x1, 150);
}

TEST_F(LoadDialogTest, CancelChangesNothing) {
  BoardFile("A.pol", 3, 3, 25, 200);
  struct Case {
    const char* what;
    std::function<void(Script&)> steps;
  };
  const Case cases[] = {
      {"Esc", [](Script& s) { s.Key(27); }},
      {"z", [](Script& s) { s.Key('z'); }},
      {"ZRUSIT", [](Script& s) { Tap(s, 425, 240); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cells = Cells();
    std::vector<std::uint8_t> menu, after;
    Script s;
    // The first step photographs the bare menu, to be compared with the screen after the dialog
    // has closed.
    s.Call([&] { menu = WholeScreen(); });
    // Keys that do nothing: Enter, a cursor key, another letter.
    s.Key(13).ExtKey(80).Key('q');
    c.steps(s);
    ASSERT_TRUE(RunHeadless(Padded(s), [&] {
      NakresliMenu();
      // This poll lets that first step run while the menu alone is on the screen. Without it the
      // step would wait for the dialog's own polling and photograph the dialog.
      platform::PollPoint();
      NahrajCo(false, RefreshAfterLoad);
      after = WholeScreen();
    }));
    EXPECT_EQ(after, menu);
    EXPECT_EQ(Cells(), cells);
    EXPECT_EQ(G().AktualniNazevPole, "STANDART");
  }
}

TEST_F(LoadDialogTest, DamagedFileIsRefusedWithNothingChanged) {
  // The header promises 7 * 7 = 49 cells but three follow. The game file below is cut short too:
  // it claims three log entries and ends after four bytes.
  WriteFile("ZLA.pol", {7, 7, 40, 212, 0, 1, 1, 1});
  WriteFile("ZLA.hra", {3, 0, 5, 0});
  // A game in progress, matching the three log entries: the peg of cell 21 was removed, then 7
  // jumped to 21. A load that stopped halfway would disturb some of this.
  G().PoziceZaznam = 3;
  G().HraPoprve = false;
  WriteLog({21, 7, 21});
  G().AktualniNazevHry = "HRA";
  // The second pass starts from whatever the first left behind, so the board file's refusal must
  // leave the game intact as well.
  for (bool hru : {false, true}) {
    SCOPED_TRACE(hru);
    const auto expected = MessageLook("Soubor nelze nahrat,", "je poskozen.");
    const auto cells = Cells();
    const auto log = LogRecords();
    const int width = G().PoleSirka, height = G().PoleVyska, cellSize = G().Velikost;
    const int knob = G().MysCit.x1;
    std::vector<std::uint8_t> menu, shown, after;
    Script s;
    s.Call([&] { menu = WholeScreen(); });
    Tap(s, kRowX, RowY(1)).Wait(20).Call([&] { shown = MessageText(); });
    // One Enter closes the message, and the load must then end without going back to the list,
    // where Enter does nothing.
    s.Key(13);
    ASSERT_TRUE(RunHeadless(Padded(s), [&] {
      NakresliMenu();
      platform::PollPoint();
      NahrajCo(hru, RefreshAfterLoad);
      after = WholeScreen();
    }));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(after, menu);
    EXPECT_EQ(Cells(), cells);
    EXPECT_EQ(LogRecords(), log);
    EXPECT_EQ(G().PoleSirka, width);
    EXPECT_EQ(G().PoleVyska, height);
    EXPECT_EQ(G().Velikost, cellSize);
    EXPECT_EQ(G().MysCit.x1, knob);
    EXPECT_EQ(G().PoziceZaznam, 3);
    EXPECT_FALSE(G().HraPoprve);
    EXPECT_FALSE(G().ZmenaPole);
    EXPECT_EQ(G().AktualniNazevPole, "STANDART");
    EXPECT_EQ(G().AktualniNazevHry, "HRA");
  }
}

}  // namespace
