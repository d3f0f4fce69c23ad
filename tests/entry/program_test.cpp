#include "entry/program.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "platform/dosfs.h"
#include "platform/halt.h"
#include "support/fixture.h"
#include "support/menu_script.h"

namespace {

using platform::Script;

using Program = HeadlessTest;

// The move log in the current directory, whatever the case of its name on disk.
bool LogExists() {
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    std::string name = e.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "zaznam.dat") return true;
  }
  return false;
}

TEST_F(Program, NoDisplayIsReportedWithExitCodeOne) {
  int code = -1;
  platform::HeadlessOptions options;
  options.display = false;
  ASSERT_TRUE(platform::RunHeadless(
      Script(), [&] { code = RunProgram(); }, options));
  EXPECT_EQ(code, 1);
  const std::string text = platform::CapturedConsole();
  EXPECT_NE(text.find("graficke zarizeni nelze otevrit"), std::string::npos) << text;
  EXPECT_EQ(text.find('\n'), text.size() - 1);  // one line
}

TEST_F(Program, NoDisplayNamesTheReasonOnTheSameLine) {
  platform::HeadlessOptions options;
  options.display = false;
  SetDisplayFailureReason([] { return std::string("wayland not\navailable"); });
  int code = -1;
  ASSERT_TRUE(platform::RunHeadless(
      Script(), [&] { code = RunProgram(); }, options));
  SetDisplayFailureReason(nullptr);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(platform::CapturedConsole(),
            "ZERVINY: graficke zarizeni nelze otevrit (wayland not available)\n");
}

TEST_F(Program, StartsTheMenuWithFreshStateAndTheChangedPalette) {
  // Leftovers that the start must reset.
  G().AktualniNazevHry = "STARA";
  G().AktualniNazevPole = "JINA";
  G().ZmenaPole = true;
  G().NesmisDopredu = true;
  G().Hladina = 4;
  Script script;
  script.Key(' ').Wait(30000);  // past the title screen, into the main menu
  EXPECT_FALSE(platform::RunHeadless(script, [] { RunProgram(); }));
  const std::uint8_t* pal = platform::PaletteRegisters();
  EXPECT_EQ(pal[7], 55);
  EXPECT_EQ(pal[8], 73 & 63);
  EXPECT_EQ(platform::RgbOfColourValue(pal[7]), 0xFFFFAAu);
  for (int i : {0, 1, 3, 4, 9, 14, 15}) EXPECT_EQ(pal[i], platform::kDefaultPalette[i]) << i;
  EXPECT_EQ(G().AktualniNazevPole, "STANDART");
  EXPECT_EQ(G().AktualniNazevHry, "");
  EXPECT_FALSE(G().ZmenaPole);
  EXPECT_FALSE(G().NesmisDopredu);
  EXPECT_EQ(G().Hladina, 0);
  EXPECT_NE(G().Pole, nullptr);
  EXPECT_TRUE(LogExists());
}

// The start leaves the folder fit for the run: no temporary file of a save that an earlier
// run did not finish, a standard board that a run ended while writing it is remade, and a
// move log that is a link to a file outside is replaced, with that file untouched.
TEST_F(Program, StartRepairsTheFolderAndWritesNothingOutsideIt) {
  const std::filesystem::path outside =
      dir_.parent_path() / ("zerviny-outside-" + std::to_string(::getpid()));
  WriteFile(outside.string(), {'v', 'i', 'c', 't', 'i', 'm'});
  std::filesystem::create_symlink(outside, "zaznam.dat");
  WriteFile("Standart.pol", {});
  WriteFile(SaveTempName(0), {1, 2, 3});
  WriteFile(kSaveTempName, {1, 2, 3});
  Script script;
  script.Key(' ').Wait(30000);
  EXPECT_FALSE(platform::RunHeadless(script, [] { RunProgram(); }));
  EXPECT_EQ(ReadFile(outside.string()), (std::vector<unsigned char>{'v', 'i', 'c', 't', 'i', 'm'}));
  std::filesystem::remove(outside);
  EXPECT_FALSE(std::filesystem::is_symlink("zaznam.dat"));
  EXPECT_EQ(ReadFile("Standart.pol").size(), 54u);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("."))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Standart.pol", "zaznam.dat"}));
}

TEST_F(Program, AFatalEndGivesItsExitCode) {
  int code = -1;
  Script script;
  script.Call([] { throw Halt{7}; });
  ASSERT_TRUE(platform::RunHeadless(script, [&] { code = RunProgram(); }));
  EXPECT_EQ(code, 7);
}

TEST_F(Program, AnExhaustedHeapIsRunTimeError203) {
  int code = -1;
  Script script;
  script.Key(' ').Wait(30000).Call([] { throw std::bad_alloc(); });
  ASSERT_TRUE(platform::RunHeadless(script, [&] { code = RunProgram(); }));
  EXPECT_EQ(code, 203);
  EXPECT_EQ(platform::CapturedConsole(), "Runtime error 203\n");
}

TEST_F(Program, ClosingTheWindowInTheMenuEndsLikeAQuit) {
  int code = -1;
  bool logWasThere = false;
  Script script;
  script.Key(' ').Wait(30000).Call([&] {
    logWasThere = LogExists();
    platform::RequestQuit();
  });
  script.Wait(100);
  ASSERT_TRUE(platform::RunHeadless(script, [&] { code = RunProgram(); }));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(logWasThere);
  EXPECT_FALSE(LogExists());
  EXPECT_FALSE(G().Zaznam.IsOpen());
  EXPECT_EQ(G().Pole, nullptr);
}

// The window closed during a game: a game that has moves is saved as POSLEDNI.hra, replacing
// the earlier one by a rename (a second name of the old file keeps the old game), before the
// end of a quit; a game with no moves, or one whose board was edited since, saves nothing,
// and a save that fails says so and leaves the old file as it was.
TEST_F(Program, ClosingTheWindowSavesAGameThatHasMovesAsPosledni) {
  // The standard board, the centre taken out and the peg above it jumped into it.
  const std::vector<unsigned char> oneJump = {3, 0, 25, 0, 11, 0, 25, 0, 7, 7, 40, 212, 0,  //
                                              0, 0, 1,  1, 1,  0, 0,                        //
                                              0, 1, 1,  2, 1,  1, 0,                        //
                                              1, 1, 1,  2, 1,  1, 1,                        //
                                              1, 1, 1,  1, 1,  1, 1,                        //
                                              1, 1, 1,  1, 1,  1, 1,                        //
                                              0, 1, 1,  1, 1,  1, 0,                        //
                                              0, 0, 1,  1, 1,  0, 0};
  const std::vector<unsigned char> earlier = {1, 0, 25, 0, 3, 3, 40, 212, 0,
                                              1, 1, 1,  1, 1, 1, 1,  1,   1};
  auto cx = [](int x) { return 10 + (x - 1) * 41 + 20; };
  enum class Then { kQuit, kEditAndQuit, kFailingQuit, kQuitBeforeTheHole };
  struct Case {
    const char* name;
    Then then;
    int code;
    bool saved;
    const char* console;
  };
  const Case cases[] = {
      {"one jump", Then::kQuit, 0, true, ""},
      {"board edited since", Then::kEditAndQuit, 0, false, ""},
      {"the save fails", Then::kFailingQuit, 1, false,
       "ZERVINY: hru nelze ulozit do POSLEDNI.hra\n"},
      {"no moves", Then::kQuitBeforeTheHole, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    platform::CaptureConsole();
    std::filesystem::remove("STARA.hra");
    WriteFile("POSLEDNI.hra", earlier);
    std::filesystem::create_hard_link("POSLEDNI.hra", "STARA.hra");
    Script s;
    s.Key(' ').Wait(30000).Key('h').Wait(300);  // into the game screen
    if (c.then != Then::kQuitBeforeTheHole) {
      s.Click(cx(4), cx(4)).Wait(150);  // the starting hole in the centre
      s.Move(cx(4), cx(2)).Press().Wait(150).Move(cx(4), cx(3)).Wait(150);
      s.Move(cx(4), cx(4)).Wait(150).Release().Wait(150);
    }
    if (c.then == Then::kEditAndQuit) {
      s.Key('h').Wait(300);  // back to the menu, where a click on the preview edits the board
      s.Click(menutest::PreviewX(0), menutest::PreviewY(0)).Wait(150);
      s.Call([] { EXPECT_TRUE(G().ZmenaPole); });
    }
    if (c.then == Then::kFailingQuit) s.Call([] { dos::testing::FailWritesAfter(0); });
    s.Call([] { platform::RequestQuit(); }).Wait(100);
    int code = -1;
    ASSERT_TRUE(platform::RunHeadless(s, [&] { code = RunProgram(); }));
    dos::testing::ClearFaults();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(platform::CapturedConsole(), c.console);
    EXPECT_EQ(ReadFile("POSLEDNI.hra"), c.saved ? oneJump : earlier);
    EXPECT_EQ(ReadFile("STARA.hra"), earlier);
    EXPECT_FALSE(LogExists());
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"POSLEDNI.hra", "STARA.hra", "Standart.pol"}));
  }
}

}  // namespace
