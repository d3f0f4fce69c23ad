// The quit dialog over the main menu: what confirms, what closes it, and what a quit removes.
#include <filesystem>

#include "movelog/log.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "support/fixture.h"
#include "support/menu_script.h"

using namespace menutest;
using platform::Script;

namespace {

class QuitDialog : public HeadlessTest {};

TEST_F(QuitDialog, Answers) {
  struct Case {
    const char* name;
    std::function<void(Script&)> input;
    bool quits;
  };
  const Case cases[] = {
      {"K then A", [](Script& s) { s.Key('K').Key('A'); }, true},
      {"k then a", [](Script& s) { s.Key('k').Key('a'); }, true},
      {"K then Enter", [](Script& s) { s.Key('K').Key(Enter); }, true},
      {"Esc then click on ANO", [](Script& s) { s.Key(Esc).Click(200, 265); }, true},
      {"right click on ANO", [](Script& s) { s.Key('K').Click(200, 265, 2); }, true},
      {"click on KONEC then ANO", [](Script& s) { s.Click(430, 97).Wait(50).Click(200, 265); },
       true},
      {"press on NE released on ANO",
       [](Script& s) { s.Key('K').Move(440, 265).Press().Move(200, 265).Release(); }, true},
      {"press on ANO released on NE",
       [](Script& s) { s.Key('K').Move(200, 265).Press().Move(440, 265).Release(); }, false},
      {"N", [](Script& s) { s.Key('K').Key('N'); }, false},
      {"Esc", [](Script& s) { s.Key('K').Key(Esc); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    ResetMenuState();
    Picture menu, after;
    platform::PointerState pointer{};
    Script s;
    Check(s, [&] { menu = Snap(); });
    c.input(s);
    Check(s, [&] {  // reached only when the menu goes on
      after = Snap();
      pointer = platform::Pointer();
    });
    s.Key('H');  // must stay unread after a quit
    const bool returned = RunMenu(s);
    EXPECT_EQ(returned, c.quits);
    EXPECT_EQ(G().UkonciProgram, c.quits);
    EXPECT_EQ(std::filesystem::exists(kMoveLogName), !c.quits);
    if (c.quits) {
      EXPECT_EQ(G().Pole, nullptr);
      EXPECT_FALSE(G().Zaznam.IsOpen());
      EXPECT_GE(platform::PendingSteps(), 1u);  // the quit ended the loop before the key
      EXPECT_EQ(Px(320, 240), 1);               // the dialog stays on the screen
    } else {
      // The menu is back as it was, but for the button under the pointer.
      ASSERT_FALSE(after.empty());
      EXPECT_TRUE(SameOutside(after, menu, 340, 260, 520, 285));
      EXPECT_EQ(pointer.minX, 103);
      EXPECT_EQ(pointer.maxX, 537);
      EXPECT_EQ(pointer.minY, 43);
      EXPECT_EQ(pointer.maxY, 437);
    }
  }
}

// Opened and confirmed by mouse: a key typed while the button is held on ANO is still
// waiting when the menu has ended.
TEST_F(QuitDialog, AQuitByMouseReadsNoFurtherKey) {
  Script s;
  s.Click(430, 97).Move(200, 265).Press().Key('H').Release();
  EXPECT_TRUE(RunMenu(s));
  EXPECT_TRUE(G().UkonciProgram);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'H');
}

TEST_F(QuitDialog, AClickOutsideBothButtonsKeepsItOpen) {
  Script s;
  s.Key('K').Click(320, 240);
  Check(s, [] {
    EXPECT_EQ(Px(320, 240), 1);
    EXPECT_FALSE(G().UkonciProgram);
  });
  EXPECT_FALSE(RunMenu(s));
}

}  // namespace
