// Runs the built zerviny-solve on board and game files: a file it refuses ends it with exit
// code 2 and one line on stderr saying why; a good file gives the solver's answer.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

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
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const Bytes out = ReadFile("out.txt"), err = ReadFile("err.txt");
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    return r;
  }
};

// A row of three holes, the last one empty: one jump from the left solves it.
const Bytes kRowBoard = {3, 1, 40, 212, 0, 1, 1, 1};
const Bytes kRowGame = {1, 0, 3, 0, 3, 1, 40, 212, 0, 1, 1, 2};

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
  Bytes tooLong(1131, 0);
  tooLong[0] = 1;
  struct Case {
    const char* what;
    const char* name;
    Bytes file;
    std::string hole;  // for a board file
    const char* says;  // the line after "zerviny-solve: "
  } cases[] = {
      {"even record count",
       "F.hra",
       {2, 0, 3, 0, 2, 0, 3, 1, 40, 212, 0, 1, 1, 2},
       "",
       "F.hra: record count 2 is neither 0 nor odd"},
      {"too many records",
       "F.hra",
       {7, 0, 3, 0, 2, 0, 3, 0, 2, 0, 3, 0, 2, 0, 3, 0, 3, 1, 40, 212, 0, 1, 1, 2},
       "",
       "F.hra: record count 7 does not fit a 3x1 board (at most 5)"},
      {"record out of range",
       "F.hra",
       {1, 0, 4, 0, 3, 1, 40, 212, 0, 1, 1, 2},
       "",
       "F.hra: record 0 is 4, not a cell of the board (1..3)"},
      {"truncated game",
       "F.hra",
       {1, 0, 3, 0, 3, 1, 40, 212, 0, 1, 1},
       "",
       "F.hra: file length 11 does not match a game of 1 record on a 3x1 board (12 bytes)"},
      {"trailing byte",
       "F.pol",
       {3, 1, 40, 212, 0, 1, 1, 1, 0},
       "3,1",
       "F.pol: file length 9 does not match a 3x1 board (8 bytes)"},
      {"bad cell code",
       "F.pol",
       {3, 1, 40, 212, 0, 1, 3, 1},
       "3,1",
       "F.pol: cell code 3 at 2,1 is not 0, 1 or 2"},
      {"board size 0",
       "F.pol",
       {0, 1, 40, 212, 0},
       "1,1",
       "F.pol: board size 0x1 is not within 1..15"},
      {"hole outside the board", "F.pol", kRowBoard, "4,1", "hole 4,1 is not a hole of the board"},
      {"hole on no cell",
       "F.pol",
       {3, 1, 40, 212, 0, 1, 0, 1},
       "2,1",
       "hole 2,1 is not a hole of the board"},
      {"longer than any game", "F.hra", tooLong, "",
       "F.hra: file too long: 1131 bytes, at most 1130"},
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

}  // namespace
