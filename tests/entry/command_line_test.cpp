// The game's command line: the GNU forms of each option, and every kind of mistake answered
// with its line and the usage line on standard error and exit code 2.
#include "entry/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = CommandLine::Action;
using Args = std::vector<std::string>;

// Wraps each argument in brackets so that a failing case shows where one argument ends and the
// next begins: {"--dir", "play"} gives [--dir][play], while {"--dir=play"} gives [--dir=play]. An
// empty list gives an empty string.
std::string Shown(const Args& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "]";
  return s;
}

// Each row is parsed on its own and compared field by field, so a row also checks that the options
// it leaves out keep their defaults.
TEST(CommandLineTest, GoodForms) {
  struct Case {
    Args args;
    Action action;
    const char* dir;  // null: no --dir
    bool fullscreen;
    // 0 stands for no --scale given. It cannot be mistaken for a value from the command line,
    // because the option takes 1 to 16 and refuses 0.
    int scale;
  };
  // Only the first equals sign separates name from value, so --dir=a=b gives the folder a=b. Of
  // repeated or opposed options the later one holds: --fullscreen then --window ends with
  // fullscreen false. A name may be cut short while it still fits a single option, as --fu does,
  // and a number may have leading zeros, so 02 is 2.
  const Case cases[] = {
      {{}, Action::kPlay, nullptr, false, 0},
      {{"--dir", "play"}, Action::kPlay, "play", false, 0},
      {{"--dir=play"}, Action::kPlay, "play", false, 0},
      {{"--dir=a=b"}, Action::kPlay, "a=b", false, 0},
      {{"--dir", "--window"}, Action::kPlay, "--window", false, 0},  // a value, not an option
      {{"--dir", "-"}, Action::kPlay, "-", false, 0},
      {{"--dir=one", "--dir=two"}, Action::kPlay, "two", false, 0},
      {{"--d", "x"}, Action::kPlay, "x", false, 0},  // cut short
      {{"--fullscreen"}, Action::kPlay, nullptr, true, 0},
      {{"--full"}, Action::kPlay, nullptr, true, 0},
      {{"--fullscreen", "--window"}, Action::kPlay, nullptr, false, 0},
      {{"--window", "--fullscreen"}, Action::kPlay, nullptr, true, 0},
      {{"--scale", "2"}, Action::kPlay, nullptr, false, 2},
      {{"--scale=16"}, Action::kPlay, nullptr, false, 16},
      {{"--scale=02"}, Action::kPlay, nullptr, false, 2},
      {{"--scale", "3", "--fu", "--dir", "d"}, Action::kPlay, "d", true, 3},
      {{"--dir", "d", "--"}, Action::kPlay, "d", false, 0},
      {{"--help"}, Action::kHelp, nullptr, false, 0},
      {{"--h"}, Action::kHelp, nullptr, false, 0},
      {{"--version"}, Action::kVersion, nullptr, false, 0},
      {{"--vers"}, Action::kVersion, nullptr, false, 0},
      {{"--help", "--no-such-option"}, Action::kHelp, nullptr, false, 0},  // the first decides
      {{"--version", "--help"}, Action::kVersion, nullptr, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    const CommandLine line = ParseCommandLine(c.args);
    // The mistake text is printed on failure, which tells why the parser refused a row that should
    // have been accepted.
    EXPECT_EQ(line.action, c.action) << line.mistake;
    EXPECT_EQ(line.dir.has_value(), c.dir != nullptr);
    // Both sides must be present before the values are compared: an empty optional must not be
    // dereferenced, nor a null pointer compared as text. A difference in presence has already been
    // reported by the check above.
    if (c.dir && line.dir) {
      EXPECT_EQ(*line.dir, c.dir);
    }
    EXPECT_EQ(line.fullscreen, c.fullscreen);
    EXPECT_EQ(line.scale, c.scale);
  }
}

TEST(CommandLineTest, PointerAndScalingOfTheWindow) {
  struct Case {
    Args args;
    // integerScaling is false both when --scaling is absent and when it is given as sharp, so the
    // default and sharp are the same state here.
    bool capture, integerScaling;
  };
  // --scali is the shortest form that means --scaling, since --scal also begins --scale. The last
  // row puts it beside --scale to show that the two are told apart.
  const Case cases[] = {
      {{}, false, false},
      {{"--capture"}, true, false},
      {{"--capt"}, true, false},
      {{"--scaling", "integer"}, false, true},
      {{"--scaling=sharp"}, false, false},
      {{"--scaling=integer", "--scaling", "sharp"}, false, false},  // the last one counts
      {{"--scali", "integer", "--capture", "--scale", "2"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    const CommandLine line = ParseCommandLine(c.args);
    // An assertion here ends the whole test at the first row that does not parse, since the fields
    // below mean little after a mistake.
    ASSERT_EQ(line.action, Action::kPlay) << line.mistake;
    EXPECT_EQ(line.capture, c.capture);
    EXPECT_EQ(line.integerScaling, c.integerScaling);
  }
}

TEST(CommandLineTest, MistakesGiveTheirLineTheUsageAndExitCodeTwo) {
  struct Case {
    Args args;
    const char* mistake;
  };
  // Arguments are taken from left to right and the first mistake decides, so --help after an
  // unknown option does not rescue the line. A full name wins over a longer one that begins with
  // it: --scale alone lacks its argument, but --sc is ambiguous. An unrecognized option is quoted
  // with its =value, while a refused or empty value is reported under the option's name alone. The
  // -1 after --scale is read as its value and fails on range.
  const Case cases[] = {
      {{"--no-such-option"}, "unrecognized option '--no-such-option'"},
      {{"--no-such-option=1"}, "unrecognized option '--no-such-option=1'"},
      {{"-x"}, "unrecognized option '-x'"},
      {{"-h"}, "unrecognized option '-h'"},
      {{"--fullscreenx"}, "unrecognized option '--fullscreenx'"},
      {{"--="}, "unrecognized option '--='"},
      {{"play"}, "unexpected argument 'play'"},
      {{"-"}, "unexpected argument '-'"},
      {{"--", "--help"}, "unexpected argument '--help'"},
      {{"--dir"}, "option '--dir' requires an argument"},
      {{"--window", "--scale"}, "option '--scale' requires an argument"},
      {{"--dir="}, "option '--dir' needs a folder"},
      {{"--window=yes"}, "option '--window' doesn't allow an argument"},
      {{"--help=1"}, "option '--help' doesn't allow an argument"},
      {{"--scale", "0"}, "invalid scale '0': a whole number from 1 to 16"},
      {{"--scale=17"}, "invalid scale '17': a whole number from 1 to 16"},
      {{"--scale", "2.5"}, "invalid scale '2.5': a whole number from 1 to 16"},
      {{"--scale", "-1"}, "invalid scale '-1': a whole number from 1 to 16"},
      {{"--scale="}, "invalid scale '': a whole number from 1 to 16"},
      {{"--scale", "x2"}, "invalid scale 'x2': a whole number from 1 to 16"},
      {{"--no-such-option", "--help"}, "unrecognized option '--no-such-option'"},
      {{"--sc", "3"}, "option '--sc' is ambiguous"},  // --scale or --scaling
      {{"--scaling"}, "option '--scaling' requires an argument"},
      {{"--scaling", "smooth"}, "invalid scaling 'smooth': integer or sharp"},
      {{"--scaling=Integer"}, "invalid scaling 'Integer': integer or sharp"},
      {{"--capture=yes"}, "option '--capture' doesn't allow an argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    const CommandLine line = ParseCommandLine(c.args);
    ASSERT_EQ(line.action, Action::kMistake);
    EXPECT_EQ(line.mistake, c.mistake);
    // Both captures must start before the answer is written, and each is ended by its own
    // GetCaptured call below, so the next row can start a new one.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(AnswerCommandLine(line), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The std::string at the front makes the plus signs join text; two plain character pointers
    // could not be added.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("zerviny: ") + c.mistake + "\n" + kUsage + "\n");
  }
}

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutput) {
  struct Case {
    Action action;
    std::string text;
  };
  for (const Case& c : {Case{Action::kHelp, HelpText()}, Case{Action::kVersion, VersionText()}}) {
    // The line is filled in by hand instead of parsed, so this checks that the action alone is
    // enough to choose the text and exit code 0.
    CommandLine line;
    line.action = c.action;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(AnswerCommandLine(line), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the help begins with the usage line and a blank line.
  EXPECT_EQ(HelpText().rfind(std::string(kUsage) + "\n\n", 0), 0u);
  for (const char* option :
       {"--dir DIR", "--fullscreen", "--window", "--scale N", "--scaling integer|sharp",
        "--capture", "--help", "--version", "~/.local/share/zerviny", "F11", "Ctrl+F10"})
    EXPECT_NE(HelpText().find(option), std::string::npos) << option;
  EXPECT_EQ(VersionText().rfind("zerviny (ZERVINY) ", 0), 0u);
}

// The solver's share of the machine: threads in all and the MiB of its table.
TEST(CommandLineTest, SolverShare) {
  const CommandLine defaults = ParseCommandLine({});
  EXPECT_EQ(defaults.solver.threads, solver::Budget::DefaultThreads());
  EXPECT_EQ(defaults.solver.memoryMiB, 512u);
  struct Good {
    Args args;
    int threads;
    std::size_t memory;
  };
  // The default thread count is asked for, not written as a number, and serves the row that sets
  // only the memory.
  const int d = solver::Budget::DefaultThreads();
  // --solver-m and --solver-t are the shortest forms that differ, since --solver- begins both
  // names. The first row leaves out the memory and expects the default 512; the last takes the
  // upper limit 65536.
  for (const Good& c : {Good{{"--solver-threads", "3"}, 3, 512},
                        Good{{"--solver-threads=16", "--solver-memory=64"}, 16, 64},
                        Good{{"--solver-m", "1", "--solver-t", "01"}, 1, 1},
                        Good{{"--solver-memory", "65536"}, d, 65536}}) {
    SCOPED_TRACE(Shown(c.args));
    const CommandLine line = ParseCommandLine(c.args);
    ASSERT_EQ(line.action, Action::kPlay) << line.mistake;
    EXPECT_EQ(line.solver.threads, c.threads);
    EXPECT_EQ(line.solver.memoryMiB, c.memory);
  }
  // These endings begin with the quote that closes the refused value, so a row adds them to an
  // opening such as "invalid memory '0".
  const char* threads = "': a whole number from 1 to 16";
  const char* memory = "': a whole number of MiB from 1 to 65536";
  struct Bad {
    Args args;
    std::string mistake;
  };
  // The values just outside the limits are refused, 0 and 17 threads or 0 and 65537 MiB. The long
  // row of nines exceeds any 64-bit integer, so it must be refused and not wrap round into the
  // range. An ambiguous option is quoted whole, with its =2.
  for (const Bad& c :
       {Bad{{"--solver-threads", "0"}, std::string("invalid thread count '0") + threads},
        Bad{{"--solver-threads=17"}, std::string("invalid thread count '17") + threads},
        Bad{{"--solver-threads", "-1"}, std::string("invalid thread count '-1") + threads},
        Bad{{"--solver-threads="}, std::string("invalid thread count '") + threads},
        Bad{{"--solver-memory", "0"}, std::string("invalid memory '0") + memory},
        Bad{{"--solver-memory", "65537"}, std::string("invalid memory '65537") + memory},
        Bad{{"--solver-memory", "99999999999999999999999"},
            std::string("invalid memory '99999999999999999999999") + memory},
        Bad{{"--solver-memory", "1.5"}, std::string("invalid memory '1.5") + memory},
        Bad{{"--solver-memory"}, "option '--solver-memory' requires an argument"},
        Bad{{"--solver=2"}, "option '--solver=2' is ambiguous"},
        Bad{{"--s", "2"}, "option '--s' is ambiguous"}}) {
    SCOPED_TRACE(Shown(c.args));
    const CommandLine line = ParseCommandLine(c.args);
    ASSERT_EQ(line.action, Action::kMistake);
    EXPECT_EQ(line.mistake, c.mistake);
    testing::internal::CaptureStderr();
    EXPECT_EQ(AnswerCommandLine(line), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zerviny: " + c.mistake + "\n" + kUsage + "\n");
  }
  // The solver options must be named both in the help and in the usage line, which is also what
  // follows a mistake.
  for (const char* option : {"--solver-threads N", "--solver-memory MiB"}) {
    EXPECT_NE(HelpText().find(option), std::string::npos) << option;
    EXPECT_NE(std::string(kUsage).find(option), std::string::npos) << option;
  }
}

}  // namespace
