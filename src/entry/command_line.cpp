/*
 * Turns the arguments into a CommandLine and prints the answer when the game is not to be played.
 * ParseCommandLine goes through them once, left to right, finding each option in kOptions, taking
 * its value if it has one, and storing the result through a switch on Option. The first mistake
 * ends the reading, with its message carried in the result instead of being printed.
 * AnswerCommandLine later writes that message, the help or the version and gives the exit code, so
 * parsing itself has no side effects.
 */
#include "entry/command_line.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "version/version.h"

// Ends without a newline, so HelpText and AnswerCommandLine each add their own. The header's
// extern declaration gives this constant external linkage; without it a const at namespace scope
// would be local to this source.
const char* const kUsage =
    "usage: zerviny [--dir DIR] [--fullscreen | --window] [--scale N]\n"
    "               [--scaling integer|sharp] [--capture] [--solver-threads N]\n"
    "               [--solver-memory MiB]";

namespace {

// A new option needs a value here, a row in kOptions with the array's size raised, a case in
// ParseCommandLine's switch, and its lines in kUsage and HelpText.
enum class Option {
  kDir,
  kFullscreen,
  kWindow,
  kScale,
  kScaling,
  kCapture,
  kSolverThreads,
  kSolverMemory,
  kHelp,
  kVersion
};

struct OptionName {
  std::string_view name;
  Option option;
  bool takesValue;
};

// The order of rows does not affect matching, since an exact name beats the names it begins. A new
// name can, however, make a shortened form ambiguous that was accepted before.
constexpr std::array<OptionName, 10> kOptions = {{
    {"dir", Option::kDir, true},
    {"fullscreen", Option::kFullscreen, false},
    {"window", Option::kWindow, false},
    {"scale", Option::kScale, true},
    {"scaling", Option::kScaling, true},
    {"capture", Option::kCapture, false},
    {"solver-threads", Option::kSolverThreads, true},
    {"solver-memory", Option::kSolverMemory, true},
    {"help", Option::kHelp, false},
    {"version", Option::kVersion, false},
}};

// Starts from a fresh CommandLine, so settings read before the mistake are dropped.
CommandLine Mistake(const std::string& what) {
  CommandLine line;
  line.action = CommandLine::Action::kMistake;
  line.mistake = what;
  return line;
}

// A whole number 1..kMaxScale, digits only.
bool ParseScale(const std::string& text, int& scale) {
  // Two characters at most keep n within 99, so the sum cannot overflow. It also limits leading
  // zeros: "08" gives 8, but "016" is refused. The caller's scale is written only on success.
  if (text.empty() || text.size() > 2) return false;
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > kMaxScale) return false;
  scale = n;
  return true;
}

// A whole number 1..most, digits only (leading zeros allowed, as for --scale).
bool ParseWhole(const std::string& text, std::size_t most, std::size_t& value) {
  if (text.empty()) return false;
  std::size_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<std::size_t>(c - '0');
    // Testing after each digit stops a long number before it can grow far past the limit. With
    // most = 20, "100" goes 1, 10, 100 and is refused at the third digit, while "007" stays small
    // and gives 7.
    if (n > most) return false;
  }
  if (n < 1) return false;
  value = n;
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // No positional arguments exist, so whatever fails this test is a mistake and only the wording
    // differs. "-x" is called an unrecognized option; a lone "-", an empty string, a plain word,
    // or anything after "--" is an unexpected argument.
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      if (!optionsEnded && arg.size() >= 2 && arg[0] == '-')
        return Mistake("unrecognized option '" + arg + "'");
      return Mistake("unexpected argument '" + arg + "'");
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // The name lies between the dashes and the first '=', so a value may itself contain '='. For
    // "--scale=2" equals is 7 and the name is the 5 characters from position 2. "--=2" gives an
    // empty name, which matches no row.
    const std::size_t equals = arg.find('=');
    const std::string name =
        arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    // An exact name, or the one name it begins.
    const OptionName* found = nullptr;
    int matches = 0;
    // "scal" begins both scale and scaling, so matches reaches 2 and the option is ambiguous.
    // "scale" is also the start of nothing else but itself, and an exact hit sets matches back to
    // 1 whatever was counted before it.
    for (const OptionName& o : kOptions) {
      if (o.name == name) {
        found = &o;
        matches = 1;
        break;
      }
      if (!name.empty() && o.name.substr(0, name.size()) == name) {
        found = &o;
        ++matches;
      }
    }
    if (matches == 0) return Mistake("unrecognized option '" + arg + "'");
    if (matches > 1) return Mistake("option '" + arg + "' is ambiguous");
    // Messages about a missing or unwanted value show the full name even when the option was typed
    // cut short.
    const std::string full = "--" + std::string(found->name);
    std::string value;
    if (found->takesValue) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, so "--dir --help" names a folder
        // "--help". Advancing i keeps the loop from reading it again as an option.
        value = args[++i];
      } else {
        return Mistake("option '" + full + "' requires an argument");
      }
    } else if (equals != std::string::npos) {
      return Mistake("option '" + full + "' doesn't allow an argument");
    }
    switch (found->option) {
      case Option::kDir:
        // Reached by "--dir=" or by an empty argument after --dir. The other options with values
        // refuse an empty one through their own checks.
        if (value.empty()) return Mistake("option '--dir' needs a folder");
        line.dir = value;
        break;
      case Option::kFullscreen:
        line.fullscreen = true;
        break;
      case Option::kWindow:
        line.fullscreen = false;
        break;
      case Option::kScale:
        if (!ParseScale(value, line.scale))
          return Mistake("invalid scale '" + value + "': a whole number from 1 to " +
                         std::to_string(kMaxScale));
        break;
      case Option::kScaling:
        if (value != "integer" && value != "sharp")
          return Mistake("invalid scaling '" + value + "': integer or sharp");
        line.integerScaling = value == "integer";
        break;
      case Option::kCapture:
        line.capture = true;
        break;
      case Option::kSolverThreads: {
        // ParseWhole fills a std::size_t, so the count passes through a local and is cast only
        // after it is known to be within kMaxThreads.
        std::size_t n = 0;
        if (!ParseWhole(value, solver::Budget::kMaxThreads, n))
          return Mistake("invalid thread count '" + value + "': a whole number from 1 to " +
                         std::to_string(solver::Budget::kMaxThreads));
        line.solver.threads = static_cast<int>(n);
        break;
      }
      case Option::kSolverMemory:
        if (!ParseWhole(value, solver::Budget::kMaxMemoryMiB, line.solver.memoryMiB))
          return Mistake("invalid memory '" + value + "': a whole number of MiB from 1 to " +
                         std::to_string(solver::Budget::kMaxMemoryMiB));
        break;
      case Option::kHelp:
        // Returning at once leaves later arguments unread, so a mistake after --help is not
        // reported, while one before it has already returned.
        line.action = CommandLine::Action::kHelp;
        return line;
      case Option::kVersion:
        line.action = CommandLine::Action::kVersion;
        return line;
    }
  }
  return line;
}

// The limits and the default memory are put in from the same constants the parser and the solver
// budget use, so changing one changes the text too. The option descriptions are plain text and
// must be kept in step by hand.
std::string HelpText() {
  return std::string(kUsage) +
         "\n"
         "\n"
         "Peg solitaire for a 640 x 480, 16-colour screen, played with the mouse.\n"
         "\n"
         "  --dir DIR     keep the game's files in DIR (made when missing) instead of\n"
         "                $XDG_DATA_HOME/zerviny (~/.local/share/zerviny)\n"
         "  --fullscreen  start in full screen\n"
         "  --window      start in a window (the default)\n"
         "  --scale N     open the window at the whole scale factor N, 1 to " +
         std::to_string(kMaxScale) +
         "\n"
         "                (default the largest that fits the desktop)\n"
         "  --scaling integer|sharp\n"
         "                how full screen and a resized window show the picture: whole\n"
         "                factors only, black around; or (the default) the largest 4:3\n"
         "                area, by a whole factor when one fills it, else enlarged to the\n"
         "                next whole factor and smoothed down, so that pixels stay even\n"
         "  --capture     the mouse pointer captured: a click in the window takes it, and\n"
         "                it moves at the game's mouse sensitivity until Ctrl+F10; by\n"
         "                default the game's pointer follows the desktop's over the window\n"
         "  --solver-threads N\n"
         "                threads of the solver \"LET DO IT ME\", 1 to " +
         std::to_string(solver::Budget::kMaxThreads) +
         "\n"
         "                (default half the processors, at least 1)\n"
         "  --solver-memory MiB\n"
         "                the solver's memory for its table, 1 to " +
         std::to_string(solver::Budget::kMaxMemoryMiB) +
         " MiB\n"
         "                (default " +
         std::to_string(solver::Budget::kDefaultMemoryMiB) +
         ")\n"
         "  --help        this text\n"
         "  --version     the version\n"
         "\n"
         "Keys of the window: F11 or Alt+Enter full screen or back; Ctrl+F10 switches\n"
         "between the desktop's pointer and the captured one.\n"
         "\n"
         "Exit status 0, 1 when the game's folder cannot be used or there is no display,\n"
         "2 for a mistake on the command line.\n";
}

std::string VersionText() {
  // Nothing is added after the notice, so the output ends exactly as the notice does.
  return std::string("zerviny (ZERVINY) ") + ZERVINY_VERSION + "\n" + ZERVINY_VERSION_NOTICE;
}

int AnswerCommandLine(const CommandLine& line) {
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    // Both cases leave the switch for the error output below. A kPlay line would print an empty
    // message and return 2, so the caller has to handle it first.
    case CommandLine::Action::kMistake:
    case CommandLine::Action::kPlay:
      break;
  }
  std::fprintf(stderr, "zerviny: %s\n%s\n", line.mistake.c_str(), kUsage);
  return 2;
}
