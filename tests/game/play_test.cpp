// The game screen: the size refusal, the starting hole, dragging with its hover colours, the
// chain jump on the right button, the history keys and buttons.
#include "game/play.h"

#include <cstring>
#include <fstream>
#include <string>

#include "board/board.h"
#include "movelog/log.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "shell/cursors.h"
#include "support/board.h"
#include "support/fixture.h"
#include "support/menu_script.h"

using menutest::EveryStepSeen;
using platform::Script;

namespace {

// A board of these rows with cells of 40 pixels, and an empty move log.
void StartBoard(const std::vector<std::string>& rows, Byte cellSize = 40) {
  SetBoard(rows, cellSize);
  CreateLog();
}

// Centre of cell (x, y) and a point of its face, for 40-pixel cells.
int CX(int x) {
  return 10 + (x - 1) * 41 + 20;
}
int CY(int y) {
  return 10 + (y - 1) * 41 + 20;
}
int Pixel(int x, int y) {
  return platform::Framebuffer()[y * kScreenW + x];
}
int Face(int x, int y) {
  return Pixel(10 + (x - 1) * 41 + 4, 10 + (y - 1) * 41 + 4);
}
// A pixel white in the peg sprite and black in the hole sprite.
bool ShowsPeg(int x, int y) {
  return Pixel(10 + (x - 1) * 41 + 18, 10 + (y - 1) * 41 + 17) == 15;
}

std::vector<int> Records() {
  std::vector<int> out;
  std::ifstream f(kMoveLogName, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(f),
                                         std::istreambuf_iterator<char>()};
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
  return out;
}

bool PointerIs(const TCursor& shape) {
  return std::memcmp(platform::Pointer().cursorMask, &shape[16], 16 * sizeof(Word)) == 0 &&
         std::memcmp(platform::Pointer().screenMask, &shape[0], 16 * sizeof(Word)) == 0;
}

Script& Check(Script& s, std::function<void()> fn) {
  return s.Wait(150).Call(std::move(fn));
}

class GameScreen : public HeadlessTest {};

TEST_F(GameScreen, RefusesABoardThatDoesNotFitLeftOfTheButtons) {
  struct Case {
    Byte w, h, cellSize;
    bool fits;
  };
  for (Case c : {Case{15, 3, 30, false}, Case{3, 15, 31, false}, Case{14, 14, 31, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ResetGlobals();
    bool result = false;
    Script s;
    // The red message box, or the button column of the game screen.
    Check(s, [&] { EXPECT_EQ(Px(475, 240), c.fits ? 9 : 4); });
    s.Key(Enter);
    const bool returned = platform::RunHeadless(EveryStepSeen(s), [&] {
      StartBoard(std::vector<std::string>(c.h, std::string(c.w, 'o')), c.cellSize);
      result = Hra();
    });
    EXPECT_EQ(returned, !c.fits);  // the game screen keeps waiting
    EXPECT_FALSE(result);
  }
}

// A whole game on a 5 x 3 board: the starting hole, a refused drop, two moves, a chain of two
// jumps, undo twice, redo, restart and leaving by the Up key.
TEST_F(GameScreen, FullGame) {
  Script s;
  s.Move(550, 35);  // button 1
  Check(s, [] {
    EXPECT_EQ(Px(475, 25), 4);
    EXPECT_EQ(Px(475, 75), 9);
  });
  s.Move(CX(1), CY(1));
  Check(s, [] {
    EXPECT_EQ(Px(475, 25), 9);
    EXPECT_EQ(Face(1, 1), 8);
  });
  s.Press().Release();  // the starting hole
  Check(s, [] {
    EXPECT_EQ(BoardRow(1), "_oooo");
    EXPECT_FALSE(G().HraPoprve);
    EXPECT_EQ(Records(), (std::vector<int>{1}));
    EXPECT_EQ(G().PoziceZaznam, 1);
    EXPECT_FALSE(ShowsPeg(1, 1));
  });

  // Lift (3,1), hover over a peg, the legal target and a peg again; drop there: refused.
  s.Move(CX(3), CY(1)).Press().Move(CX(5), CY(1));
  Check(s, [] {
    EXPECT_EQ(Face(3, 1), 8);
    EXPECT_FALSE(ShowsPeg(3, 1));  // the source shows an empty hole
    EXPECT_EQ(Cell(3, 1), 1);
    EXPECT_EQ(Face(5, 1), 4);
    EXPECT_TRUE(PointerIs(CursorZervinek));
  });
  s.Move(CX(1), CY(1));
  Check(s, [] {
    EXPECT_EQ(Face(1, 1), 10);
    EXPECT_EQ(Face(5, 1), 3);
  });
  s.Move(CX(3), CY(1));
  Check(s, [] { EXPECT_EQ(Face(3, 1), 8); });  // over its own source: unchanged
  s.Move(CX(2), CY(1)).Release();
  Check(s, [] {
    EXPECT_EQ(BoardRow(1), "_oooo");
    EXPECT_EQ(Records(), (std::vector<int>{1}));
    EXPECT_EQ(Face(3, 1), 3);
    EXPECT_TRUE(ShowsPeg(3, 1));
    EXPECT_EQ(Face(2, 1), 8);
    EXPECT_TRUE(PointerIs(CursorMySipka));
  });

  // Two moves: (3,1) to (1,1), (5,1) to (3,1).
  s.Move(CX(3), CY(1)).Press().Move(CX(1), CY(1)).Release();
  s.Move(CX(5), CY(1)).Press().Move(CX(3), CY(1)).Release();
  Check(s, [] {
    EXPECT_EQ(BoardRow(1), "o_o__");
    EXPECT_EQ(Face(3, 1), 8);  // the target right after the move
    EXPECT_EQ(G().PoziceZaznam, 5);
  });

  // A chain: (2,3) to (2,1) with the right button, the peg stays lifted, then on to (4,1).
  s.Move(CX(2), CY(3)).Press(1).Move(CX(2), CY(1));
  Check(s, [] { EXPECT_EQ(Face(2, 1), 10); });
  s.Press(2).Press(1);
  Check(s, [] {
    EXPECT_EQ(BoardRow(1), "ooo__");
    EXPECT_EQ(Cell(2, 2), 2);
    EXPECT_EQ(G().PoziceZaznam, 7);
    EXPECT_FALSE(ShowsPeg(2, 1));  // still in the hand
    EXPECT_TRUE(PointerIs(CursorZervinek));
  });
  s.Move(CX(4), CY(1));
  Check(s, [] { EXPECT_EQ(Face(4, 1), 10); });
  s.Press(2).Release();
  Check(s, [] {
    EXPECT_EQ(BoardRow(1), "o__o_");
    EXPECT_EQ(BoardRow(2), "o_ooo");
    EXPECT_EQ(BoardRow(3), "o_ooo");
    EXPECT_EQ(Records(), (std::vector<int>{1, 3, 1, 5, 3, 12, 2, 2, 4}));
    EXPECT_TRUE(G().NesmisDopredu);
    EXPECT_EQ(G().Hladina, 0);
    EXPECT_TRUE(ShowsPeg(4, 1));
    EXPECT_TRUE(PointerIs(CursorMySipka));
  });

  // Undo twice (O and End), redo (F10), restart (V).
  s.Key('O').ExtKey(platform::scan::End);
  Check(s, [] {
    EXPECT_EQ(BoardRow(1), "o_o__");
    EXPECT_EQ(BoardRow(3), "ooooo");
    EXPECT_EQ(G().PoziceZaznam, 5);
  });
  s.ExtKey(platform::scan::F10);
  Check(s, [] {
    EXPECT_EQ(BoardRow(1), "ooo__");
    EXPECT_EQ(G().PoziceZaznam, 7);
    EXPECT_TRUE(ShowsPeg(2, 1));
  });
  s.Key('V');
  Check(s, [] {
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(BoardRow(y), "ooooo");
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(G().PoziceZaznam, 0);
    EXPECT_TRUE(G().HraPoprve);
    EXPECT_TRUE(ShowsPeg(1, 1));
  });
  s.ExtKey(platform::scan::Up);

  bool result = false;
  EXPECT_TRUE(platform::RunHeadless(EveryStepSeen(s), [&] {
    StartBoard({"ooooo", "ooooo", "ooooo"});
    result = Hra();
  }));
  EXPECT_TRUE(result);
  EXPECT_EQ(Px(CX(1), CY(1)), 0);  // the screen is cleared for the menu
}

// Before the starting hole a click outside the shape does nothing; during a drag a second
// button ends it as a release there.
TEST_F(GameScreen, ClickOutsideTheShapeAndDropByASecondButton) {
  Script s;
  s.Click(CX(5), CY(3));  // no cell there
  Check(s, [] {
    EXPECT_TRUE(G().HraPoprve);
    EXPECT_TRUE(Records().empty());
  });
  s.Click(CX(1), CY(1));
  s.Move(CX(3), CY(1)).Press(1).Move(CX(1), CY(1)).Press(3);
  Check(s, [] {
    EXPECT_EQ(BoardRow(1), "o__oo");
    EXPECT_EQ(Records(), (std::vector<int>{1, 3, 1}));
    EXPECT_TRUE(PointerIs(CursorMySipka));
  });
  EXPECT_FALSE(platform::RunHeadless(EveryStepSeen(s), [] {
    StartBoard({"ooooo", "ooooo", "oooo."});
    Hra();
  }));
}

TEST_F(GameScreen, ButtonsActOnRelease) {
  Script s;
  s.Move(550, 85).Press();  // "O TAH ZPET"
  Check(s, [] { EXPECT_EQ(G().PoziceZaznam, 3); });
  s.Release();
  Check(s, [] { EXPECT_EQ(G().PoziceZaznam, 1); });
  s.Move(550, 285).Press().Release();  // "JED DO KONCE"
  Check(s, [] { EXPECT_EQ(G().PoziceZaznam, 3); });
  s.Move(550, 135).Press().Release();  // "VSECHNO ZPET"
  Check(s, [] { EXPECT_EQ(G().PoziceZaznam, 0); });
  s.Move(550, 35).Press().Release();  // "HLAVNI MENU"
  EXPECT_TRUE(platform::RunHeadless(EveryStepSeen(s), [] {
    StartBoard({"ooooo", "ooooo", "ooooo"});
    Cell(1, 1) = 2;
    RecordStart(1);
    G().HraPoprve = false;
    Cell(3, 1) = 2;
    Cell(2, 1) = 2;
    Cell(1, 1) = 1;
    ZaznamenejDoSouboru(TahRec{3, 1, 1, 1});
    G().NesmisDopredu = true;
    EXPECT_TRUE(Hra());
  }));
}

TEST_F(GameScreen, HotKeys) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // negative: an extended key's scan code
    bool leaves;
    int pozice;
  };
  const Case cases[] = {
      {"H", {'H'}, true, 3},
      {"h", {'h'}, true, 3},
      {"Up", {-platform::scan::Up}, true, 3},
      {"O", {'O'}, false, 1},
      {"o", {'o'}, false, 1},
      {"End", {-platform::scan::End}, false, 1},
      {"O D", {'O', 'D'}, false, 3},
      {"O F10", {'O', -platform::scan::F10}, false, 3},
      {"O O J", {'O', 'O', 'J'}, false, 3},
      {"V", {'V'}, false, 0},
      {"X", {'X'}, false, 3},
      {"Left", {-platform::scan::Left}, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    Script s;
    for (int k : c.keys) {
      if (k < 0)
        s.ExtKey(static_cast<std::uint8_t>(-k));
      else
        s.Key(static_cast<char>(k));
    }
    s.Wait(150);
    const bool returned = platform::RunHeadless(EveryStepSeen(s), [] {
      StartBoard({"ooooo", "ooooo", "ooooo"});
      Cell(1, 1) = 2;
      RecordStart(1);
      G().HraPoprve = false;
      Cell(3, 1) = 2;
      Cell(2, 1) = 2;
      Cell(1, 1) = 1;
      ZaznamenejDoSouboru(TahRec{3, 1, 1, 1});
      G().NesmisDopredu = true;
      Hra();
    });
    EXPECT_EQ(returned, c.leaves);
    EXPECT_EQ(G().PoziceZaznam, c.pozice);
  }
}

TEST_F(GameScreen, AnEditedBoardRestartsFromTheFullBoard) {
  Script s;
  Check(s, [] {
    EXPECT_EQ(BoardRow(1), "ooo");
    EXPECT_TRUE(Records().empty());
    EXPECT_FALSE(G().ZmenaPole);
    EXPECT_TRUE(ShowsPeg(2, 1));
  });
  EXPECT_FALSE(platform::RunHeadless(EveryStepSeen(s), [] {
    StartBoard({"o_o", "ooo", ".oo"});
    G().ZmenaPole = true;
    WriteRecord(2);
    G().PoziceZaznam = 1;
    Hra();
  }));
}

}  // namespace
