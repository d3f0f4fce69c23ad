// The game's folder: which one, made with mode 0700, the check of a folder that cannot be
// written and the lock against a second copy, all before the title.
#include "entry/folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/program.h"
#include "formats/formats.h"
#include "movelog/log.h"
#include "platform/dosfs.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using platform::Script;

TEST(DataFolderTest, FromXdgDataHomeOrHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/data", "/home/hrac", "/data/zerviny"},
      {"/data/", "/home/hrac", "/data//zerviny"},
      {nullptr, "/home/hrac", "/home/hrac/.local/share/zerviny"},
      {"", "/home/hrac", "/home/hrac/.local/share/zerviny"},
      {"data", "/home/hrac", "/home/hrac/.local/share/zerviny"},  // relative: not used
      {"./data", "/home/hrac", "/home/hrac/.local/share/zerviny"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(DataFolder(c.xdg, c.home), c.folder);
  }
}

std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

unsigned Mode(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

// The headless program through RunGame on a folder; the script goes past the title into the
// main menu and runs check there.
class GameFolder : public FileLayerTest {
 protected:
  // Runs the game on folder with the script; returns its exit code (-1 when the script ran
  // out first).
  static int Run(const std::string& folder, const Script& script) {
    int code = -1;
    platform::RunHeadless(script, [&] { code = RunGame(folder); });
    return code;
  }
  static Script IntoTheMenu(std::function<void()> check) {
    Script s;
    s.Key(' ').Wait(30000).Call(std::move(check));
    return s;
  }
  // True when the title never started: the display was not opened and nothing drawn.
  static bool NothingDrawn() {
    const std::uint8_t* fb = platform::Framebuffer();
    return std::all_of(fb, fb + kScreenW * kScreenH, [](std::uint8_t p) { return p == 0; });
  }
};

// A folder that is not there is made, with the folders above it, each with mode 0700; the
// game keeps every file there and nothing in the current directory, and holds the lock
// while it runs and only then.
TEST_F(GameFolder, AMissingFolderIsMadeWithMode0700AndHoldsTheFiles) {
  ::umask(022);
  const fs::path folder = dir_ / "data" / "share" / "zerviny";
  bool lockedWhileRunning = false;
  std::vector<std::string> inFolder, inCurrent;
  const int code = Run(folder.string(), IntoTheMenu([&] {
                         inFolder = Listing(folder);
                         inCurrent = Listing(".");
                         const int fd = ::open((folder / kLockFileName).c_str(), O_RDONLY);
                         lockedWhileRunning = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
                         ::close(fd);
                       }));
  EXPECT_EQ(code, -1);
  for (const fs::path& p : {dir_ / "data", dir_ / "data" / "share", folder})
    EXPECT_EQ(Mode(p), 0700u) << p;
  EXPECT_EQ(inFolder, (std::vector<std::string>{"Standart.pol", "zaznam.dat", kLockFileName}));
  EXPECT_EQ(inCurrent, (std::vector<std::string>{"data"}));
  EXPECT_TRUE(lockedWhileRunning);
  const int fd = ::open((folder / kLockFileName).c_str(), O_RDONLY);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the lock outlived the game";
  ::close(fd);
}

// A relative folder lies under the current directory; an existing folder keeps its mode.
TEST_F(GameFolder, ARelativeOrExistingFolderIsUsedAsItIs) {
  fs::create_directory("play");
  ::chmod("play", 0751);
  std::vector<std::string> inFolder;
  Run("play", IntoTheMenu([&] { inFolder = Listing("play"); }));
  EXPECT_EQ(Mode("play"), 0751u);
  EXPECT_EQ(inFolder, (std::vector<std::string>{"Standart.pol", "zaznam.dat", kLockFileName}));
}

TEST_F(GameFolder, AFolderThatCannotBeMadeIsOneLineAndExitCodeOne) {
  WriteFile("file", {1});
  struct Case {
    std::string path, line;
  };
  const Case cases[] = {
      {"file", "ZERVINY: slozku file nelze vytvorit: Not a directory\n"},
      {"file/zerviny", "ZERVINY: slozku file/zerviny nelze vytvorit: Not a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    platform::CaptureConsole();
    EXPECT_EQ(Run(c.path, Script()), 1);
    EXPECT_EQ(platform::CapturedConsole(), c.line);
    EXPECT_TRUE(NothingDrawn());
  }
  EXPECT_EQ(Listing("."), (std::vector<std::string>{"file"}));
}

// A folder where no file can be made: the game's own message for the first file it could not
// make (the standard board when there is none, else the move log), then the folder and the
// system's reason; exit code 1 before the title, and nothing made.
TEST_F(GameFolder, AFolderThatCannotBeWrittenIsReportedBeforeTheTitle) {
  struct Case {
    bool withStandard;
    const char* gameMessage;
  };
  for (const Case& c : {Case{false, "ERROR: CANNOT CREATE STANDART.POL, PROGRAM HALTED\n"},
                        Case{true, "Error 5: NO BYTES FREE TO CREATE HELP FILE zaznam.dat\n"}}) {
    SCOPED_TRACE(c.withStandard);
    const fs::path folder = dir_ / (c.withStandard ? "with" : "without");
    fs::create_directory(folder);
    if (c.withStandard)
      WriteFile((folder / "Standart.pol").string(), std::vector<unsigned char>(54));
    ::chmod(folder.c_str(), 0555);
    if (::geteuid() == 0 && !SetImmutable(folder.string(), true))
      GTEST_SKIP() << "no folder that refuses files here";
    platform::CaptureConsole();
    const int code = Run(folder.string(), IntoTheMenu([] {}));
    SetImmutable(folder.string(), false);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(code, 1);
    const std::string reason = ::geteuid() == 0 ? "Operation not permitted" : "Permission denied";
    EXPECT_EQ(platform::CapturedConsole(), std::string(c.gameMessage) + "ZERVINY: do slozky " +
                                               folder.string() + " nelze zapisovat: " + reason +
                                               "\n");
    EXPECT_EQ(platform::PendingSteps(), 3u) << "the title ran";
    EXPECT_TRUE(NothingDrawn());
    EXPECT_EQ(Listing(folder).size(), c.withStandard ? 1u : 0u);
  }
}

// A second copy on the same folder: one line, exit code 1, and nothing touched: the first
// copy's move log keeps what it holds, and not even a stale temporary file is removed.
TEST_F(GameFolder, ASecondCopyOnTheSameFolderSaysSoAndTouchesNothing) {
  fs::create_directory("d");
  const std::vector<unsigned char> log = {0x19, 0x00, 0x0b, 0x00, 0x19, 0x00};
  WriteFile("d/zaznam.dat", log);
  WriteFile("d/" + SaveTempName(0), {1, 2, 3});
  // The first copy's lock, on a description of its own as another process's would be.
  const int first = ::open(("d/" + std::string(kLockFileName)).c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
  const auto logTime = fs::last_write_time("d/zaznam.dat");
  const std::vector<std::string> before = Listing("d");

  EXPECT_EQ(Run("d", IntoTheMenu([] {})), 1);
  EXPECT_EQ(platform::CapturedConsole(), "ZERVINY: ve slozce d uz hra bezi\n");
  EXPECT_EQ(ReadFile("d/zaznam.dat"), log);
  EXPECT_EQ(fs::last_write_time("d/zaznam.dat"), logTime);
  EXPECT_EQ(Listing("d"), before);
  EXPECT_TRUE(NothingDrawn());

  // Once the first copy has ended, the folder is free.
  ::close(first);
  std::vector<std::string> inFolder;
  Run("d", IntoTheMenu([&] { inFolder = Listing("d"); }));
  EXPECT_EQ(inFolder, (std::vector<std::string>{"Standart.pol", "zaznam.dat", kLockFileName}));
}

// A lock file that is a link is never followed (what it points to is not made or locked),
// nor is a directory of that name taken for it: the game says why it cannot lock.
TEST_F(GameFolder, ALockThatCannotBeTakenIsOneLineWithTheReason) {
  struct Case {
    const char* folder;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"link", [](const fs::path& lock) { fs::create_symlink("../target", lock); },
       "Too many levels of symbolic links"},
      {"dir", [](const fs::path& lock) { fs::create_directory(lock); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    fs::create_directory(c.folder);
    c.make(fs::path(c.folder) / kLockFileName);
    platform::CaptureConsole();
    EXPECT_EQ(Run(c.folder, IntoTheMenu([] {})), 1);
    EXPECT_EQ(platform::CapturedConsole(),
              std::string("ZERVINY: slozku ") + c.folder + " nelze zamknout: " + c.reason + "\n");
    EXPECT_EQ(Listing(c.folder), (std::vector<std::string>{kLockFileName}));
  }
  EXPECT_FALSE(fs::exists("target"));
}

}  // namespace
