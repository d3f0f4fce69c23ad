// The save dialog, run headless over the main menu.
#include "dialogs/dialogs.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "support/fixture.h"
#include "support/menu_script.h"
#include "support/screen.h"

using namespace dialogs_test;
using platform::RunHeadless;
using platform::Script;

namespace {

const std::vector<std::string> kBoard = {".ooo.", "ooooo", "oo_oo", ".ooo."};

class SaveDialogTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetBoard(kBoard, 30, 190);
    CreateLog();
  }
  // Opens the dialog over the main menu.
  static bool Save(bool hru, Script s) {
    return RunHeadless(Padded(std::move(s)), [hru] {
      NakresliMenu();
      UlozitCo(hru);
    });
  }
  static std::vector<unsigned char> Disk(const std::string& name) {
    return ReadFile(dos::ResolveName(name));
  }
  static bool Exists(const std::string& name) {
    return std::filesystem::exists(dos::ResolveName(name));
  }
  // The save window is open: its blue inside shows left of the name field.
  static bool WindowOpen() { return Px(80, 240) == 1; }
  // The overwrite question is open: its red inside shows at its left end.
  static bool QuestionOpen() { return Px(60, 325) == 4; }
  static std::vector<std::uint8_t> Field() { return Region(242, 217, 398, 243); }
  // Right of the name field, inside the window: the window's own colour 1, nothing of a name.
  static bool NothingRightOfTheField() {
    for (int y = 210; y <= 250; ++y)
      for (int x = 401; x <= 430; ++x)
        if (Px(x, y) != 1) return false;
    return true;
  }
  // What UlozPole writes for kBoard with cell size 30 and knob 190.
  static std::vector<unsigned char> BoardFile() {
    std::vector<unsigned char> b = {5, 4, 30, 190, 0};
    for (const auto& row : kBoard)
      for (char c : row) b.push_back(c == '.' ? 0 : 1);
    return b;
  }
};

TEST_F(SaveDialogTest, TypedNameIsCapitalisedCutAtEightAndWritten) {
  G().AktualniNazevPole = "X";
  Script s;
  s.Key(8).Key(8).Keys("ab").Key(8).Keys("cdefghijk").Key(13);
  ASSERT_TRUE(Save(false, s));
  EXPECT_EQ(Disk("ACDEFGHI.pol"), BoardFile());
  EXPECT_EQ(G().AktualniNazevPole, "ACDEFGHI");
  EXPECT_EQ(platform::Pointer().maxX, 537);  // the main menu's range again
  EXPECT_EQ(platform::Pointer().minY, 43);
}

// A letter that would run past the field is refused, as the ninth is. In font 8 a name of
// eight of the widest letters ends at x 400, the field's last column, so each is taken.
TEST_F(SaveDialogTest, TypedNameStaysInsideItsField) {
  for (const char* letters : {"wwwwwwwww", "mmmmmmmmm", "hhhhhhhhh"}) {
    SCOPED_TRACE(letters);
    G().AktualniNazevPole = "";
    bool inside = false;
    Script s;
    s.Keys(letters).Wait(20).Call([&] { inside = NothingRightOfTheField(); }).Key(13);
    ASSERT_TRUE(Save(false, s));
    const std::string name(8, static_cast<char>(std::toupper(letters[0])));
    EXPECT_TRUE(inside);
    EXPECT_TRUE(Exists(name + ".pol"));
    EXPECT_EQ(G().AktualniNazevPole, name);
  }
}

// Backspace erases the whole name field: nothing of the longer name is left behind, even of
// the widest one.
TEST_F(SaveDialogTest, BackspaceErasesTheWholeName) {
  for (const char* name : {"WWWWWWWW", "MMMMMMMM"}) {
    SCOPED_TRACE(name);
    G().AktualniNazevPole = name;
    bool insideBefore = false, insideAfter = false;
    std::vector<std::uint8_t> field, fresh;
    Script s;
    s.Wait(20).Call([&] { insideBefore = NothingRightOfTheField(); }).Key(8).Wait(20).Call([&] {
      insideAfter = NothingRightOfTheField();
      field = Field();
    });
    EXPECT_FALSE(Save(false, s));
    EXPECT_TRUE(insideBefore);
    EXPECT_TRUE(insideAfter);
    // The field holds what a dialog opened on the shorter name shows.
    G().AktualniNazevPole = std::string(name).substr(0, 7);
    EXPECT_FALSE(Save(false, Script().Wait(20).Call([&] { fresh = Field(); })));
    EXPECT_EQ(field, fresh);
  }
}

TEST_F(SaveDialogTest, GameSaveKeepsTheOfferedGameName) {
  WriteLog({13, 3, 13});
  G().PoziceZaznam = 3;
  G().HraPoprve = false;
  G().AktualniNazevHry = "STARA";
  Script s;
  for (int i = 0; i < 5; ++i) s.Key(8);
  s.Keys("nova").ExtKey(platform::scan::AltLetter['O' - 'A']);
  ASSERT_TRUE(Save(true, s));
  const auto file = Disk("NOVA.hra");
  ASSERT_EQ(file.size(), 7u + 2 * 3 + 20);
  EXPECT_EQ(file[0], 3);
  EXPECT_EQ(G().AktualniNazevHry, "STARA");
  EXPECT_EQ(G().AktualniNazevPole, "STANDART");
}

TEST_F(SaveDialogTest, RefusalsShowTheirMessageAndOpenNothing) {
  struct Case {
    Integer pozice;
    bool changed;
    const char* line2;
  };
  const Case cases[] = {{0, false, "nejsou zname zadne tahy."},
                        {0, true, "nejsou zname zadne tahy."},
                        {3, true, "doslo ke zmene hraciho pole."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    const auto expected = MessageLook("HRA nelze ulozit, protoze", c.line2);
    G().PoziceZaznam = c.pozice;
    G().ZmenaPole = c.changed;
    std::vector<std::uint8_t> shown;
    bool open = true;
    ASSERT_TRUE(Save(true, Script()
                               .Wait(20)
                               .Call([&] {
                                 shown = MessageText();
                                 open = WindowOpen();
                               })
                               .Key(13)));
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(open);
  }
}

TEST_F(SaveDialogTest, ButtonsCountWhereReleasedAndAltZCancels) {
  G().AktualniNazevPole = "NOVY";
  bool open = false;
  Script s;
  s.Move(200, 275).Press().Wait(5).Move(320, 200).Wait(5).Release().Wait(20).Call(
      [&] { open = WindowOpen(); });
  s.ExtKey(platform::scan::AltLetter['Z' - 'A']);
  ASSERT_TRUE(Save(false, s));
  EXPECT_TRUE(open);
  EXPECT_FALSE(Exists("NOVY.pol"));
  ASSERT_TRUE(Save(false, Tapped(440, 275)));
  EXPECT_FALSE(Exists("NOVY.pol"));
  ASSERT_TRUE(Save(false, Tapped(200, 275)));
  EXPECT_TRUE(Exists("NOVY.pol"));
}

TEST_F(SaveDialogTest, OverwriteQuestion) {
  struct Case {
    const char* what;
    std::function<void(Script&)> answer;
    bool overwritten, closes;
  };
  const Case cases[] = {
      {"A", [](Script& s) { s.Key('a'); }, true, true},
      {"right button on ANO", [](Script& s) { Tap(s, 200, 365, 2); }, true, true},
      {"click on NE, then Esc", [](Script& s) { Tap(s, 440, 365).Wait(20).Key(27); }, false, true},
      {"N, then Esc", [](Script& s) { s.Key('n').Wait(20).Key(27); }, false, true},
      {"Enter does nothing", [](Script& s) { s.Key(13).Wait(50); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<unsigned char> old = {3, 3, 25, 200, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    WriteFile("STARY.pol", old);
    G().AktualniNazevPole = "STARY";
    bool asked = false;
    Script s;
    s.Key(13).Wait(20).Call([&] { asked = QuestionOpen(); });
    c.answer(s);
    EXPECT_EQ(Save(false, s), c.closes);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Disk("STARY.pol"), c.overwritten ? BoardFile() : old);
  }
}

// The question takes its answer on the press, and the dialog then closes at once; the press
// must not go on to the main menu as a press on the preview cell under the pointer.
TEST_F(SaveDialogTest, ClickOnAnoDoesNotReachTheMenu) {
  // The menu starts on the standard board.
  const std::vector<unsigned char> standard = {3, 3, 25, 200, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1};
  WriteFile("STANDART.pol", standard);
  std::vector<Byte> before, after;
  bool changed = false, changedAfter = true;
  Script s;
  s.Wait(150).Call([&] {
    before = Cells();
    changed = G().ZmenaPole;
  });
  s.Key('u').Wait(150).Key(13).Wait(150).Move(200, 365).Press().Wait(100).Release().Wait(150);
  s.Call([&] {
    after = Cells();
    changedAfter = G().ZmenaPole;
  });
  menutest::RunMenu(s);
  EXPECT_EQ(Disk("STANDART.pol"), standard);
  EXPECT_EQ(after, before);
  EXPECT_EQ(changedAfter, changed);
}

TEST_F(SaveDialogTest, BadNameShowsTheMessageAndKeepsTheName) {
  const auto expected = MessageLook("Nazev souboru byl", "spatne zadan");
  for (const std::string name : {"", "A/B"}) {
    SCOPED_TRACE(name);
    G().AktualniNazevPole = name;
    std::vector<std::uint8_t> before, shown, after;
    bool open = false;
    Script s;
    s.Wait(20).Call([&] { before = Field(); }).Key(13).Wait(20).Call([&] {
      shown = MessageText();
    });
    s.Key(13).Wait(20).Call([&] {
      after = Field();
      open = WindowOpen();
    });
    EXPECT_FALSE(Save(false, s));  // still open when the script ends
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(open);
    EXPECT_EQ(after, before);
    EXPECT_EQ(platform::Pointer().minX, 55);  // the window's range again
    EXPECT_EQ(platform::Pointer().maxY, 325);
  }
}

// A write that fails as on a full disk keeps the old file and the dialog with its name.
TEST_F(SaveDialogTest, FailedWriteKeepsOldFileAndDialog) {
  const std::vector<unsigned char> old = {3, 3, 25, 200, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  WriteFile("STARY.pol", old);
  G().AktualniNazevPole = "STARY";
  const auto expected = MessageLook("Soubor se nepodarilo", "ulozit na disk.");
  std::vector<std::uint8_t> before, shown, after;
  bool open = false;
  Script s;
  s.Wait(20).Call([&] {
    before = Field();
    dos::testing::FailWritesAfter(0);
  });
  s.Key(13).Wait(20).Key('a').Wait(20).Call([&] {
    shown = MessageText();
    Snapshot("save-failed");
    dos::testing::ClearFaults();
  });
  s.Key(13).Wait(20).Call([&] {
    after = Field();
    open = WindowOpen();
  });
  EXPECT_FALSE(Save(false, s));
  dos::testing::ClearFaults();
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(open);
  EXPECT_EQ(after, before);
  EXPECT_EQ(Disk("STARY.pol"), old);
}

}  // namespace
