#include "entry/program.h"

#include <cctype>
#include <filesystem>
#include <new>
#include <string>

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
