// Runs the built zerviny-solve on board and game files: a file it refuses ends it with exit
// code 2 and one line on stderr saying why; a good file gives the solver's answer.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "formats/parse.h"
#include "support/fixture.h"

extern char** environ;

namespace {

using Bytes = std::vector<unsigned char>;

struct Outcome {
  int code = -1;
  std::string out, err;
};

class SolveCliTest : public HeadlessTest {
 protected:
  Outcome Solve(const std::vector<std::string>& args) {
    std::vector<std::string> all{ZERVINY_SOLVE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome r;
    const int spawned = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot run " << argv[0];
      return r;
    }
    // A solver that hangs is a failure, not a test that never ends: it is stopped after a
    // minute, far beyond what any of these inputs takes.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "stopped after a minute";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const Bytes out = ReadFile("out.txt"), err = ReadFile("err.txt");
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    return r;
  }
};

// A 3 x 3 board file with these nine cells.
Bytes Board3x3(const Bytes& cells, Byte cellSize = 40) {
  Bytes b{3, 3, cellSize, 212, 0};
  b.insert(b.end(), cells.begin(), cells.end());
  return b;
}
// A game file of these records on that board.
Bytes Game3x3(const std::vector<Integer>& records, const Bytes& cells) {
  Bytes b{static_cast<Byte>(records.size()), 0};
  for (Integer r : records) b.insert(b.end(), {static_cast<Byte>(r), 0});
  const Bytes board = Board3x3(cells);
  b.insert(b.end(), board.begin(), board.end());
  return b;
}

// Holes only in the top row, the last one empty: one jump from the left solves it.
const Bytes kRowCells = {1, 1, 1, 0, 0, 0, 0, 0, 0};
const Bytes kRowBoard = Board3x3(kRowCells);
const Bytes kRowGame = Game3x3({3}, {1, 1, 2, 0, 0, 0, 0, 0, 0});

TEST_F(SolveCliTest, GoodFilesAreSolved) {
  struct Case {
    const char* name;
    Bytes file;
    std::vector<std::string> args;
  } cases[] = {
      {"ROW.pol", kRowBoard, {"ROW.pol", "--hole", "3,1"}},
      {"ROW.hra", kRowGame, {"ROW.hra"}},
  };
  for (const Case& c : cases) {
    WriteFile(c.name, c.file);
    const Outcome r = Solve(c.args);
    EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.out.rfind("found\n1,1->3,1\nnodes ", 0), 0u) << c.name << ": " << r.out;
  }
}

TEST_F(SolveCliTest, BadFilesEndWithCodeTwoAndOneLine) {
  Bytes tooLong(kMaxGameFileSize + 1, 0);
  tooLong[0] = 1;
  struct Case {
    const char* what;
    const char* name;
    Bytes file;
    std::string hole;  // for a board file
    const char* says;  // the line after "zerviny-solve: "
  } cases[] = {
      {"even record count", "F.hra", Game3x3({3, 2}, kRowCells), "",
       "F.hra: record count 2 is neither 0 nor odd"},
      {"records not a jump", "F.hra", Game3x3(std::vector<Integer>(19, 1), kRowCells), "",
       "F.hra: records 1 and 2, 1 to 1, are not a jump over one cell along a row or a column"},
      {"record out of range", "F.hra", Game3x3({10}, kRowCells), "",
       "F.hra: record 0 is 10, not a cell of the board (1..9)"},
      {"truncated game",
       "F.hra",
       {1, 0, 3, 0, 3, 3, 40, 212, 0, 1, 1, 2, 0, 0, 0, 0, 0},
       "",
       "F.hra: file length 17 does not match a game of 1 record on a 3x3 board (18 bytes)"},
      {"trailing byte", "F.pol", Board3x3({1, 1, 1, 0, 0, 0, 0, 0, 0, 0}), "3,1",
       "F.pol: file length 15 does not match a 3x3 board (14 bytes)"},
      {"bad cell code", "F.pol", Board3x3({1, 3, 1, 0, 0, 0, 0, 0, 0}), "3,1",
       "F.pol: cell code 3 at 2,1 is not 0, 1 or 2"},
      {"board size 0",
       "F.pol",
       {0, 1, 40, 212, 0},
       "1,1",
       "F.pol: board size 0x1 is not within 3..15"},
      {"cell size 0", "F.pol", Board3x3(kRowCells, 0), "3,1",
       "F.pol: cell size 0 is not within 25..75"},
      {"hole outside the board", "F.pol", kRowBoard, "4,1", "hole 4,1 is not a hole of the board"},
      {"hole on no cell", "F.pol", Board3x3({1, 0, 1, 0, 0, 0, 0, 0, 0}), "2,1",
       "hole 2,1 is not a hole of the board"},
      {"longer than any game", "F.hra", tooLong, "",
       "F.hra: file too long: 65767 bytes, at most 65766"},
      {"missing", "", {}, "", "cannot open F.hra"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("F.hra");
    std::filesystem::remove_all("F.pol");
    std::vector<std::string> args{*c.name ? c.name : "F.hra"};
    if (*c.name) WriteFile(c.name, c.file);
    if (!c.hole.empty()) args.insert(args.end(), {"--hole", c.hole});
    const Outcome r = Solve(args);
    EXPECT_EQ(r.code, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, std::string("zerviny-solve: ") + c.says + "\n") << c.what;
  }
}

// What the user names on the command line is read only when it is a regular file no longer
// than the format allows; anything else is refused after one look at it, without reading.
TEST_F(SolveCliTest, OnlyRegularFilesOfAFittingSizeAreRead) {
  struct Case {
    const char* what;
    std::function<void()> make;  // makes F.hra or F.pol
    const char* name;
    const char* says;
  } cases[] = {
      {"folder", [] { std::filesystem::create_directory("F.hra"); }, "F.hra",
       "F.hra: not a regular file"},
      {"FIFO", [] { ASSERT_EQ(::mkfifo("F.hra", 0644), 0); }, "F.hra", "F.hra: not a regular file"},
      {"link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "F.pol"); }, "F.pol",
       "F.pol: not a regular file"},
      {"sparse file of a gigabyte",
       [] {
         WriteFile("F.hra", {});
         std::filesystem::resize_file("F.hra", std::uintmax_t{1} << 30);
       },
       "F.hra", "F.hra: file too long: 1073741824 bytes, at most 65766"},
      {"board one byte longer than the largest",
       [] { WriteFile("F.pol", Bytes(kMaxBoardFileSize + 1, 1)); }, "F.pol",
       "F.pol: file too long: 231 bytes, at most 230"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("F.hra");
    std::filesystem::remove_all("F.pol");
    c.make();
    std::vector<std::string> args{c.name};
    if (std::string(c.name) == "F.pol") args.insert(args.end(), {"--hole", "1,1"});
    const Outcome r = Solve(args);
    EXPECT_EQ(r.code, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, std::string("zerviny-solve: ") + c.says + "\n") << c.what;
  }
  // A link to a good file is followed: the user named it.
  WriteFile("ROW.pol", kRowBoard);
  std::filesystem::create_symlink("ROW.pol", "LINK.pol");
  const Outcome r = Solve({"LINK.pol", "--hole", "3,1"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("found\n1,1->3,1\nnodes ", 0), 0u) << r.out;
}

}  // namespace

// A typed board with a character that cannot be shown is refused in one line too.
TEST_F(SolveCliTest, BadTextEndsWithCodeTwoAndOneLine) {
  for (const std::string text : {"oo_\no", "oo_\to", "ooX", "oo_/o"}) {
    const Outcome r = Solve({"--text", text});
    EXPECT_EQ(r.code, 2) << text;
    EXPECT_EQ(r.out, "") << text;
    ASSERT_FALSE(r.err.empty()) << text;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << text << ": " << r.err;
  }
}

// What the game hands over: the search as written, then the complete search when it finds
// none; --plain is the search as written alone. The share of the machine changes nothing in
// the answer.
TEST_F(SolveCliTest, PrintsWhatTheGameHandsOver) {
  const std::string lonely = "___o_/___o_/o__oo";  // the peg at 1,3 is lonely
  const std::string line = "found\n5,3->3,3\n4,1->4,3\n4,3->2,3\n1,3->3,3\nnodes ";
  struct Case {
    std::vector<std::string> args;
    std::string begins;
  } cases[] = {
      {{"--text", lonely}, line},
      {{"--solver-threads", "2", "--solver-memory", "16", "--text", lonely}, line},
      {{"--threads", "1", "--text", lonely}, line},
      {{"--plain", "--text", lonely}, "none\nnodes "},
      {{"--text", "oo_oo/_____/o____"}, "none\nnodes "},
      {{"--limit", "3", "--text", "o________/_________/_________/ooooooooo/ooooooooo/ooo_ooooo"},
       "limit\nnodes 3\n"},
  };
  for (const Case& c : cases) {
    const Outcome r = Solve(c.args);
    EXPECT_EQ(r.code, 0) << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.out.rfind(c.begins, 0), 0u) << c.args[1] << ": " << r.out;
  }
}

TEST_F(SolveCliTest, BadSharesOfTheMachineEndWithCodeTwoAndOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--solver-threads", "0"}, "--solver-threads needs a number from 1 to 16"},
      {{"--solver-threads", "17"}, "--solver-threads needs a number from 1 to 16"},
      {{"--solver-threads", "two"}, "--solver-threads needs a number from 1 to 16"},
      {{"--threads", "0"}, "--threads needs a number from 1 to 16"},
      {{"--solver-memory", "0"}, "--solver-memory needs a number of MiB from 1 to 65536"},
      {{"--solver-memory", "65537"}, "--solver-memory needs a number of MiB from 1 to 65536"},
      {{"--solver-memory", "-5"}, "--solver-memory needs a number of MiB from 1 to 65536"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--text", "_oo"});
    const Outcome r = Solve(args);
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_EQ(r.out, "") << c.says;
    EXPECT_EQ(r.err, std::string("zerviny-solve: ") + c.says + "\n");
  }
  const Outcome missing = Solve({"--text", "_oo", "--solver-memory"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "zerviny-solve: --solver-memory needs a number of MiB from 1 to 65536\n");
}
