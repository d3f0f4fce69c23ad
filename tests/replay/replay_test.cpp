// The replay screen, run headless on a log written record by record.
#include "replay/replay.h"

#include "board/board.h"
#include "menu/menu.h"
#include "movelog/log.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "support/fixture.h"
#include "support/menu_script.h"
#include "support/screen.h"

using namespace dialogs_test;
using platform::RunHeadless;
using platform::Script;

namespace {

const std::vector<std::string> kCross = {"..ooo..", "..ooo..", "ooooooo", "ooooooo",
                                         "ooooooo", "..ooo..", "..ooo.."};
// The centre (4, 4) taken out, then (4, 2) over (4, 3) down to the centre, then (2, 3) over
// (3, 3) right to (4, 3).
const std::vector<Integer> kLog = {25, 11, 25, 16, 18};

class ReplayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetBoard(kCross, 25, 200);
    CreateLog();
    WriteLog(kLog);
  }
  // The board after the first n moves of kLog, from the full board.
  static std::vector<Byte> After(int n) {
    std::vector<Byte> b;
    for (const auto& row : kCross)
      for (char c : row) b.push_back(c == '.' ? 0 : 1);
    b[24] = 2;
    if (n >= 1) b[10] = 2, b[17] = 2, b[24] = 1;
    if (n >= 2) b[15] = 2, b[16] = 2, b[17] = 1;
    return b;
  }
  static bool ButtonShown(int a) { return Px(620, 45 + 50 * (a - 1)) == 8; }
};

TEST_F(ReplayTest, PlaysTheGameMoveByMoveWithoutTouchingItsState) {
  // The game screen stands after both moves.
  for (std::size_t i = 0; i < After(2).size(); ++i)
    (*G().Pole)[static_cast<int>(i + 1)] = After(2)[i];
  G().PoziceZaznam = 5;
  G().HraPoprve = false;
  const auto cells = Cells();
  const auto log = ReadFile(kMoveLogName);
  std::vector<std::vector<Byte>> boards;
  bool buttons = false, firstArrow = false, overview = false, secondArrow = false,
       countStays = false, wiped = false, overviewCleared = false;
  Script s;
  s.Wait(20).Call([&] {
    boards.push_back(MS().PoleII);
    buttons = ButtonShown(1) && ButtonShown(2) && ButtonShown(3);
    firstArrow = Px(101, 111) == 4 && Px(101, 37) == 4;  // down into (4, 4)
  });
  s.Key('v').Wait(20).Call([&] {
    overview = MS().VsechnyTahyZobrazeny && Px(470, 450) == 3;
    Snapshot("replay-overview");
  });
  s.Key('p').Wait(20).Call([&] {
    boards.push_back(MS().PoleII);
    overviewCleared = !MS().VsechnyTahyZobrazeny;
    secondArrow = Px(111, 75) == 4;  // right into (4, 3)
    countStays = Px(470, 450) == 3;
  });
  s.ExtKey(platform::scan::Down).Wait(20).Call([&] { wiped = !ButtonShown(1) && ButtonShown(2); });
  Tap(s, 550, 85);
  ASSERT_TRUE(RunHeadless(Padded(s), [] { EXPECT_TRUE(PrehrajHru()); }));
  EXPECT_TRUE(buttons);
  EXPECT_TRUE(firstArrow);
  EXPECT_TRUE(overview);
  EXPECT_TRUE(overviewCleared);
  EXPECT_TRUE(secondArrow);
  EXPECT_TRUE(countStays);
  EXPECT_TRUE(wiped);
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0], After(0));
  EXPECT_EQ(boards[1], After(1));
  EXPECT_EQ(Cells(), cells);
  EXPECT_EQ(ReadFile(kMoveLogName), log);
  EXPECT_EQ(G().PoziceZaznam, 5);
  EXPECT_EQ(Px(475, 95), 0);  // cleared for the menu
  EXPECT_EQ(platform::Pointer().minX, 103);
  EXPECT_EQ(platform::Pointer().maxY, 437);
}

// A line the solver put behind the starting hole is replayed whole; the held button carries
// out one move per poll and leaves at the end without a further click, once it is let go of.
TEST_F(ReplayTest, HeldButtonPlaysTheSolverLineAfterTheStartingHole) {
  for (std::size_t i = 0; i < After(0).size(); ++i)
    (*G().Pole)[static_cast<int>(i + 1)] = After(0)[i];
  G().PoziceZaznam = 1;
  std::vector<std::vector<Byte>> boards;
  bool wiped = false;
  Script s;
  for (int i = 0; i < 3; ++i) {
    s.Call([&] {
      boards.push_back(MS().PoleII);
      wiped = !ButtonShown(1);
    });
  }
  // The end takes no click, but the held button is let go of before the menu comes back.
  bool shownWhileHeld = false;
  s.Call([&] { shownWhileHeld = ButtonShown(2); }).Release();
  ASSERT_TRUE(RunHeadless(Padded(s), [] {
    platform::MouseWarp(550, 35);
    platform::MouseButtons(1);
    EXPECT_TRUE(PrehrajHru());
  }));
  ASSERT_EQ(boards.size(), 3u);
  EXPECT_EQ(boards[0], After(0));
  EXPECT_EQ(boards[1], After(1));
  EXPECT_TRUE(boards[2].empty()) << "the working board is given back before the end";
  EXPECT_TRUE(wiped);
  EXPECT_TRUE(shownWhileHeld);
  EXPECT_EQ(G().PoziceZaznam, 1);
}

// The band the pointer is held on at the end lies partly over the menu's HRA and KONEC: the
// click that ends the replay must not reach them.
TEST_F(ReplayTest, ClickEndingTheReplayDoesNotReachTheMenu) {
  for (int y : {72, 90}) {
    SCOPED_TRACE(y);
    int outside = -1, inside = -1;
    Script s;
    s.Wait(150).Call([] {
      WriteLog({25, 11, 25});
      G().ZmenaPole = false;
    });
    s.Key('p').Wait(150).Key(13).Wait(150).Move(500, y).Press().Wait(100).Release().Wait(150);
    s.Call([&] {
      outside = Px(70, 250);  // the quit dialog's inside when it is open
      inside = Px(110, 300);  // the menu's face, black on the game screen
    });
    menutest::RunMenu(s);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 3);
  }
}

TEST_F(ReplayTest, LeavingReturnsAtOnceWithoutTheMove) {
  struct Case {
    const char* what;
    std::function<void(Script&)> steps;
  };
  const Case cases[] = {
      {"Esc", [](Script& s) { s.Key(27); }},
      {"H", [](Script& s) { s.Key('h'); }},
      {"Up", [](Script& s) { s.ExtKey(platform::scan::Up); }},
      {"HLAVNI MENU", [](Script& s) { Tap(s, 550, 85); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script s;
    c.steps(s);
    ASSERT_TRUE(RunHeadless(Padded(s), [] { EXPECT_TRUE(PrehrajHru()); }));
    EXPECT_GE(platform::PendingSteps(), 1u) << "no further input awaited";
  }
}

TEST_F(ReplayTest, EndWaitsForAClickOrAKey) {
  WriteLog({25, 11, 25});
  struct Case {
    const char* what;
    std::function<void(Script&)> steps;
  };
  const Case cases[] = {
      {"key", [](Script& s) { s.Key('x'); }},
      {"click", [](Script& s) { Tap(s, 500, 85, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool waiting = false;
    Script s;
    s.Key(13).Wait(50).Call([&] { waiting = !ButtonShown(1); });
    c.steps(s);
    bool leftover = true;
    ASSERT_TRUE(RunHeadless(Padded(s), [&] {
      EXPECT_TRUE(PrehrajHru());
      leftover = KeyPressed();
    }));
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(leftover) << "the key is consumed";
  }
}

// The log may change under the game: a starting hole or a move that does not fit the board
// ends the program as a short read does, before the working board changes.
TEST_F(ReplayTest, RecordsThatDoNotFitTheBoardEndTheProgram) {
  struct Case {
    const char* what;
    std::vector<Integer> log;
    int shown;  // moves carried out before the bad one; -1 when the starting hole is bad
  } cases[] = {
      {"starting hole -1", {-1, 11, 25}, -1},
      {"starting hole past the board", {50, 11, 25}, -1},
      {"first move off the board", {25, -1, 32767}, 0},
      {"second move one apart", {25, 11, 25, 16, 17}, 1},
      {"second move two apart in the index, across a row's end", {25, 11, 25, 14, 16}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenuState();
    platform::CaptureConsole();
    WriteLog(c.log);
    Script s;
    for (int k = 0; k < c.shown; ++k) s.Wait(20).Key('p');
    EXPECT_EQ(HaltCode([&] { RunHeadless(Padded(s), [] { PrehrajHru(); }); }), 100);
    EXPECT_EQ(platform::CapturedConsole(), "Runtime error 100\n");
    EXPECT_EQ(MS().PoleII, c.shown < 0 ? std::vector<Byte>{} : After(c.shown));
  }
}

TEST_F(ReplayTest, Refusals) {
  struct Case {
    const char* line1;
    const char* line2;
    std::function<void()> set;
  };
  const Case cases[] = {
      {"Hra nelze prehrat, protoze", "hraci pole bylo zmeneno.", [] { G().ZmenaPole = true; }},
      {"Hra nelze prehrat, protoze", "nejsou zname zadne tahy.", [] { WriteLog({25}); }},
      {"Velikost pole je prilis velka,", "upravte rozmer nebo velikost.",
       [] { SetBoard(std::vector<std::string>(3, std::string(15, 'o')), 30, 200); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    SetBoard(kCross, 25, 200);
    WriteLog(kLog);
    G().ZmenaPole = false;
    c.set();
    const auto expected = MessageLook(c.line1, c.line2);
    std::vector<std::uint8_t> shown;
    ASSERT_TRUE(RunHeadless(Padded(Script().Wait(20).Call([&] { shown = MessageText(); }).Key(13)),
                            [] { EXPECT_FALSE(PrehrajHru()); }));
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
