// The solver run on the screen: the panel, the progress row, the cancel test, the hand-off.
#include "game/solver_panel.h"

#include <set>

#include "game/play.h"
#include "movelog/log.h"
#include "platform/keyboard.h"
#include "shell/mouse.h"
#include "support/board.h"
#include "support/fixture.h"
#include "ui/kit.h"
#include "ui/message.h"

namespace {

class SolverRun : public HeadlessTest {
 protected:
  // Puts the board on Pole and starts the move log with the starting hole at its first hole.
  void Board(const std::vector<std::string>& rows) {
    Globals& g = G();
    g.PoleSirka = static_cast<Byte>(rows.front().size());
    g.PoleVyska = static_cast<Byte>(rows.size());
    NewPole();
    for (int y = 1; y <= g.PoleVyska; ++y)
      for (int x = 1; x <= g.PoleSirka; ++x) {
        const char c = rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
        Cell(x, y) = c == 'o' ? 1 : c == '_' ? 2 : 0;
      }
    CreateLog();
    for (int i = 1; i <= g.PoleSirka * g.PoleVyska; ++i)
      if ((*g.Pole)[i] == 2) {
        RecordStart(static_cast<Integer>(i));
        break;
      }
  }
  // Runs the solver with the script; true when it returned.
  bool Run(platform::Script script) {
    return platform::RunHeadless(std::move(script), [] { SearchForEnd(); });
  }
  // The message box's red inside, left of its text, where the panel's frame does not reach.
  static bool MessageShown() { return Px(150, 240) == 4; }
};

TEST_F(SolverRun, OnePegIsFoundWithAnEmptyLineAndAnnounced) {
  Board({"_o_"});
  bool shown = false;
  ASSERT_TRUE(Run(platform::Script().Call([&] { shown = MessageShown(); }).Key(Enter).Wait(100)));
  EXPECT_TRUE(shown);
  EXPECT_EQ(G().PoziceZaznam, 1);
  EXPECT_EQ(G().Hladina, 0);
  EXPECT_FALSE(G().NesmisDopredu);
  EXPECT_EQ(LogLength(), 1);
  // The text style left for the game screen: font 8 at size 1.
  const Word w = TextWidth("ZRUSIT");
  SetTextStyle(ComplexFont, HorizDir, 1);
  EXPECT_EQ(TextWidth("ZRUSIT"), w);
}

TEST_F(SolverRun, NoPegFindsNothingAndSaysNothing) {
  Board({"___"});
  G().NesmisDopredu = true;
  ASSERT_TRUE(Run(platform::Script()));  // no message waiting for input
  EXPECT_EQ(LogLength(), 1);
  EXPECT_TRUE(G().NesmisDopredu);
  EXPECT_EQ(Px(100, 240), 0);  // the panel is gone
}

TEST_F(SolverRun, TheLineGoesAheadOfThePositionAsRedoHistory) {
  Board({"_oo"});
  G().NesmisDopredu = true;
  // The first poll is the search's own cancel test; the key is for the message after it.
  ASSERT_TRUE(Run(platform::Script().Wait(1).Key(Enter).Wait(100)));
  EXPECT_EQ(G().PoziceZaznam, 1);
  EXPECT_EQ(G().Hladina, 1);
  EXPECT_FALSE(G().NesmisDopredu);
  EXPECT_EQ(LogLength(), 3);
  OTahDopredu();  // redo plays the found move
  EXPECT_EQ(Cell(1, 1), 1);
  EXPECT_EQ(Cell(2, 1), 2);
  EXPECT_EQ(Cell(3, 1), 2);
  EXPECT_EQ(G().PoziceZaznam, 3);
}

// With 12 pegs the levels of 12, 11, 10 and 9 pegs write their numbers, and no others.
TEST_F(SolverRun, ProgressNumbersOfTheLevelsWithNineOrMorePegs) {
  Board({"..__o..", ".o__oo.", "__o_o__", "___o___", "___o___", ".__oo_.", ".._oo.."});
  std::set<int> starts;  // leftmost yellow column of each number seen on the row
  platform::Script script;
  for (int i = 0; i < 3000; ++i)
    script.Call([&] {
      for (int x = 57; x < 584; ++x)
        for (int y = 222; y < 246; ++y)
          if (Px(x, y) == 14) {
            starts.insert((x - 60 + 12) / 25);
            x += 20;
            break;
          }
    });
  script.Key(Enter).Wait(100);
  ASSERT_TRUE(Run(std::move(script)));
  EXPECT_EQ(starts, (std::set<int>{0, 1, 2, 3}));
}

// The panel draws the row's places 25 pixels apart and stops at the frame's end.
TEST_F(SolverRun, ProgressRowStopsInsideTheFrame) {
  ASSERT_TRUE(platform::RunHeadless(platform::Script(), [] {
    SolverPanel panel;
    panel.TellResultsInit();
    for (int level = 1; level <= 24; ++level) panel.VnorujiSeDal(7);
    EXPECT_EQ(panel.OutX, 60 + 24 * 25);
    for (int x = 584; x < 640; ++x)
      for (int y = 215; y < 245; ++y) ASSERT_NE(Px(x, y), 14) << x << "," << y;
    EXPECT_TRUE([] {
      for (int x = 560; x < 575; ++x)
        for (int y = 222; y < 246; ++y)
          if (Px(x, y) == 14) return true;
      return false;
    }());
    // Blotting out the last number draws nothing beyond the frame either; the next place
    // inside the frame is covered by the solid block.
    for (int level = 24; level >= 21; --level) panel.Prepis();
    for (int x = 60 + 20 * 25; x < 60 + 20 * 25 + 8; ++x)
      for (int y = 222; y < 246; ++y) EXPECT_NE(Px(x, y), 14) << x << "," << y;
    panel.TellResultsDestruct();
  }));
}

TEST_F(SolverRun, CancelTest) {
  struct Case {
    const char* what;
    platform::Script script;
    bool cancels;
  };
  const Case cases[] = {
      {"left click just inside the button", platform::Script().Move(271, 261).Press(1).Release(),
       true},
      {"left click on the button's edge", platform::Script().Move(270, 275).Press(1).Release(),
       false},
      {"right click inside", platform::Script().Move(320, 275).Press(2).Release(), false},
      {"both buttons inside", platform::Script().Move(320, 275).Press(3).Release(), false},
      {"Enter", platform::Script().Key(Enter), true},
      {"Esc", platform::Script().Key(Esc), true},
      {"Z", platform::Script().Key('Z'), true},
      {"z", platform::Script().Key('z'), true},
      {"another key", platform::Script().Key('x').ExtKey(platform::scan::Up), false},
  };
  for (const Case& c : cases) {
    bool q = false;
    platform::RunHeadless(c.script, [&] {
      SolverPanel panel;
      platform::FastPolling fast;
      while (platform::PendingSteps() > 0) panel.TestToQuit(q);
      panel.TestToQuit(q);
      EXPECT_FALSE(KeyPressed()) << c.what << ": every key is read";
    });
    EXPECT_EQ(q, c.cancels) << c.what;
  }
}

// A cancel during a long search ends it with nothing written and no message.
TEST_F(SolverRun, CancelStopsALongSearch) {
  Board(
      {"ooooooooo", "ooooooooo", "oooo_oooo", "ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo"});
  ASSERT_TRUE(Run(platform::Script().Wait(0).Key(Esc)));
  EXPECT_EQ(LogLength(), 1);
  EXPECT_EQ(G().PoziceZaznam, 1);
  EXPECT_EQ(Px(100, 240), 0);
}

// The message box on the screen, inside its frame.
std::vector<Byte> MessageBox() {
  std::vector<Byte> box;
  for (int y = 176; y <= 304; ++y)
    for (int x = 126; x <= 514; ++x)
      box.push_back(static_cast<Byte>(platform::Framebuffer()[y * kScreenW + x]));
  return box;
}
// The box of this message, drawn alone.
std::vector<Byte> MessageBoxOf(const std::string& text1, const std::string& text2) {
  std::vector<Byte> box;
  platform::RunHeadless(platform::Script().Call([&] { box = MessageBox(); }).Key(Enter).Wait(100),
                        [&] { Zprava(text1, text2); });
  return box;
}
// Polls that take the box while a message waits (the searches' own polls come first, a few
// of them), then Enter for the message.
platform::Script TakeTheMessage(std::vector<Byte>& box) {
  platform::Script script;
  for (int i = 0; i < 200; ++i)
    script.Call([&box] {
      if (platform::Framebuffer()[240 * kScreenW + 150] == 4) box = MessageBox();
    });
  script.Key(Enter).Wait(100);
  return script;
}

// When neither search finds a line, a message says there is none; the game stays as it was.
TEST_F(SolverRun, NoLineAtAllIsAnnounced) {
  const std::vector<Byte> expected = MessageBoxOf("Cesta k jedine zervine", "neexistuje");
  Board({"oo_oo", "_____", "o____"});
  G().NesmisDopredu = true;
  std::vector<Byte> shown;
  ASSERT_TRUE(Run(TakeTheMessage(shown)));
  EXPECT_TRUE(shown == expected) << "the message of no line";
  EXPECT_EQ(LogLength(), 1);
  EXPECT_EQ(G().PoziceZaznam, 1);
  EXPECT_TRUE(G().NesmisDopredu);
  EXPECT_EQ(Px(150, 240), 0);  // the message is gone
}

// The search as written gives this position up at its root (the peg at 1,3 is lonely); the
// complete search finds the line, and the game hands it over as any other.
TEST_F(SolverRun, TheCompleteSearchsLineIsHandedOver) {
  const std::vector<Byte> expected = MessageBoxOf("Cesta uspesne nalezena", "spuste Prehraj hru");
  Board({"___o_", "___o_", "o__oo"});
  std::vector<Byte> shown;
  ASSERT_TRUE(Run(TakeTheMessage(shown)));
  EXPECT_TRUE(shown == expected) << "the message of a line found";
  EXPECT_EQ(G().Hladina, 4);
  EXPECT_FALSE(G().NesmisDopredu);
  EXPECT_EQ(LogLength(), 9);
  for (int i = 0; i < 4; ++i) OTahDopredu();
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"_____", "_____", "__o__"}));
}

// The same keys cancel the complete search: here the search as written gives up at once (the
// peg at 1,1 is lonely), and the complete search of the block below would run for long.
TEST_F(SolverRun, CancelStopsTheCompleteSearch) {
  Board({"o________", "_________", "_________", "ooooooooo", "ooooooooo", "ooo_ooooo", "ooooooooo",
         "ooooooooo"});
  ASSERT_TRUE(Run(platform::Script().Wait(0).Key(Esc)));  // no message waits for a key
  EXPECT_EQ(LogLength(), 1);
  EXPECT_EQ(G().PoziceZaznam, 1);
  EXPECT_EQ(Px(100, 240), 0);
}

// The game's solver takes the share of the machine its command line gave.
TEST(SolverBudgetOfTheGame, OptionsFollowTheBudget) {
  const solver::Options defaults = SolverOptions();
  EXPECT_EQ(defaults.helpers, solver::Budget::DefaultThreads() - 1);
  EXPECT_EQ(defaults.tableBytes, std::size_t{512} << 20);
  SetSolverBudget({3, 64});
  EXPECT_EQ(SolverOptions().helpers, 2);
  EXPECT_EQ(SolverOptions().tableBytes, std::size_t{64} << 20);
  EXPECT_TRUE(SolverOptions().fast);
  EXPECT_TRUE(SolverOptions().lonelyCut);
  SetSolverBudget({});
  EXPECT_EQ(SolverOptions().helpers, defaults.helpers);
}

}  // namespace

namespace {

class SolverFromTheGame : public HeadlessTest {};

// From the game screen: L finds the line, the message is closed, J plays it to one peg.
TEST_F(SolverFromTheGame, KeyLThenRedoAllPlaysTheLine) {
  Globals& g = G();
  g.PoleSirka = 5;
  g.PoleVyska = 3;
  g.Velikost = 40;
  NewPole();
  const Byte cells[] = {0, 0, 0, 0, 0, 1, 1, 2, 1, 2, 0, 0, 0, 0, 0};
  for (int i = 1; i <= 15; ++i) (*g.Pole)[i] = cells[i - 1];
  CreateLog();
  RecordStart(8);  // (3, 2) was the starting hole
  g.HraPoprve = false;
  g.NesmisDopredu = true;
  std::string after;
  platform::Script s;
  s.Wait(150).Key('L').Wait(150).Key(Enter).Wait(150).Key('J').Wait(150).Call(
      [&] { after = BoardRow(2); });
  s.Key('H').Wait(150);
  platform::RunHeadless(s, [] { Hra(); });
  EXPECT_EQ(after, "_o___");  // (1,2)->(3,2), (4,2)->(2,2)
  EXPECT_EQ(LogLength(), 5);
  EXPECT_EQ(g.PoziceZaznam, 5);
  EXPECT_EQ(g.Hladina, 0);
}

}  // namespace
