#include "entry/program.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "platform/halt.h"
#include "support/fixture.h"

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

}  // namespace
