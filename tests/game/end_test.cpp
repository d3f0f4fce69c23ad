// The end-of-game dialog: the verdict by the pegs left, the answers, and its place in a game.
#include <string>

#include "game/play.h"
#include "movelog/log.h"
#include "platform/keyboard.h"
#include "support/fixture.h"
#include "support/menu_script.h"

using namespace menutest;
using platform::Script;

namespace {

class EndDialog : public HeadlessTest {};

// A one-row board of 15 cells with n pegs two apart (no jump between them).
void ScatteredPegs(int n) {
  G().PoleSirka = 15;
  G().PoleVyska = 1;
  G().Velikost = 25;
  NewPole();
  for (int x = 1; x <= 15; ++x) Cell(x, 1) = (x % 2 == 1 && x / 2 < n) ? 1 : 2;
}

TEST_F(EndDialog, VerdictByPegsLeft) {
  const char* verdicts[] = {
      "!! BLAHOPREJI K VITEZSTVI, JSI GENIUS !!",
      "! DOBRE, 2 ZBYLE ZERVINY, TO JESTE UJDE !",
      "3 ZBYLE ZERVINY, NIC MOC, ZAPOJ VIC MOZEK...",
      "4 ZBYLE ZERVINY, DOST SPATNE, MUSIS PRIDAT...",
      "5 ZBYL. ZERVINU, HRUZA! KDO TE UCIL MYSLET ?",
      "PRESEDNI SI, ASI SI SEDIS NA VEDENI.",
  };
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    ResetGlobals();
    Picture shown;
    Script s;
    Check(s, [&] { shown = Snap(); });
    s.Key(Esc);
    ASSERT_TRUE(platform::RunHeadless(EveryStepSeen(s), [n] {
      ScatteredPegs(n);
      OhlasKonec();
    }));
    EXPECT_EQ(At(shown, 100, 240), 2);  // inside the frame
    EXPECT_EQ(At(shown, 11, 240), 14);  // its outline
    EXPECT_EQ(platform::PaletteRegisters()[2], 32);
    const auto drawn = Mask(shown, 20, 195, 620, 226, 15);
    EXPECT_EQ(drawn, TextMask(ComplexFont, 2, CenterText, 320, 210, verdicts[std::min(n, 6) - 1],
                              20, 195, 620, 226));
  }
}

TEST_F(EndDialog, Answers) {
  struct Case {
    const char* name;
    std::function<void(Script&)> input;
    int result;  // -1: no answer, the dialog stays
  };
  const Case cases[] = {
      {"click ANO", [](Script& s) { s.Click(220, 270); }, 0},
      {"click NE", [](Script& s) { s.Click(420, 270); }, 1},
      {"A", [](Script& s) { s.Key('A'); }, 0},
      {"a", [](Script& s) { s.Key('a'); }, 0},
      {"N", [](Script& s) { s.Key('N'); }, 1},
      {"n", [](Script& s) { s.Key('n'); }, 1},
      {"Enter", [](Script& s) { s.Key(Enter); }, 1},
      {"Esc", [](Script& s) { s.Key(Esc); }, 0},
      {"other key", [](Script& s) { s.Key('X'); }, -1},
      {"press on NE released outside",
       [](Script& s) { s.Move(420, 270).Press().Move(320, 150).Release(); }, -1},
      {"press on ANO released on NE",
       [](Script& s) { s.Move(220, 270).Press().Move(420, 270).Release(); }, 1},
      {"right button on NE", [](Script& s) { s.Click(420, 270, 2); }, -1},
      {"on the button's border", [](Script& s) { s.Click(370, 270); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    Picture before, after;
    bool result = false;
    Script s;
    c.input(s);
    s.Wait(150);
    const bool returned = platform::RunHeadless(EveryStepSeen(s), [&] {
      ScatteredPegs(3);
      SetFillStyle(SolidFill, 5);
      Bar(0, 0, 639, 479);
      before = Snap();
      result = OhlasKonec();
      after = Snap();
    });
    EXPECT_EQ(returned, c.result >= 0);
    if (c.result >= 0) {
      EXPECT_EQ(result, c.result == 1);
      EXPECT_EQ(after, before);  // the screen under the dialog is back
    }
  }
}

// After the last possible jump the dialog asks; ANO stays on the finished game, and every
// further lift and drop asks again; NE leaves the game screen.
TEST_F(EndDialog, InTheGame) {
  Script s;
  s.Move(30, 30).Press().Move(112, 30).Release();
  Check(s, [] {
    EXPECT_EQ(Px(100, 240), 2);
    EXPECT_EQ(Cell(3, 1), 1);
    EXPECT_EQ(LogLength(), 3);
  });
  s.Click(220, 270);
  Check(s, [] { EXPECT_EQ(Px(100, 240), 0); });
  s.Move(112, 30).Press().Release();  // lift the last peg and put it back
  Check(s, [] { EXPECT_EQ(Px(100, 240), 2); });
  s.Key('N');
  bool result = false;
  EXPECT_TRUE(platform::RunHeadless(EveryStepSeen(s), [&] {
    G().PoleSirka = 3;
    G().PoleVyska = 1;
    G().Velikost = 40;
    NewPole();
    Cell(1, 1) = 1;
    Cell(2, 1) = 1;
    Cell(3, 1) = 2;
    CreateLog();
    RecordStart(3);
    G().HraPoprve = false;
    result = Hra();
  }));
  EXPECT_TRUE(result);
}

}  // namespace
