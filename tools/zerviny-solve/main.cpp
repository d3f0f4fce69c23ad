// zerviny-solve: the game's solver on the command line.
//   zerviny-solve [--plain] [--limit NODES] [--solver-threads N] [--solver-memory MiB]
//                 (--text ROWS | FILE.hra | FILE.pol --hole X,Y)
// Prints found, none or limit, the line one move a line as ox,oy->kx,ky, then nodes N: what
// the game hands over (solver::FindLine), or with --plain the plain search's answer alone.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "platform/halt.h"
#include "position.h"
#include "solver/search.h"
#include "version/version.h"

namespace {

// Returns the exit status for a mistake in the arguments or the file, so main can report and leave
// in one statement.
int Fail(const std::string& message) {
  std::cerr << "zerviny-solve: " << message << "\n";
  return 2;
}

// Only s is lowered, so tail must be given in lower case: "GAME.HRA" ends with ".hra". The cast
// keeps bytes above 127 from reaching tolower as negative values, which is undefined.
bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
      return false;
  return true;
}

// Accepts plain decimal digits with a value above zero; signs, spaces and an empty string fail.
// Eighteen digits at most stay below 10^18, so the 64-bit sum cannot overflow. On failure out may
// already hold part of the number.
bool ParseCount(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s.size() > 18) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return out > 0;
}

// Splits at the first comma: "4,2" gives x = 4, y = 2, while "4,2,1" fails because "2,1" is not a
// number. The bound of 15 is the largest board side; whether the hole lies on the actual board is
// checked by FromBoardFile. x and y are set only on success.
bool ParseHole(const std::string& s, int& x, int& y) {
  const std::size_t comma = s.find(',');
  std::uint64_t a = 0, b = 0;
  if (comma == std::string::npos || !ParseCount(s.substr(0, comma), a) ||
      !ParseCount(s.substr(comma + 1), b) || a > 15 || b > 15)
    return false;
  x = static_cast<int>(a);
  y = static_cast<int>(b);
  return true;
}

const char* kUsage =
    "usage: zerviny-solve [--plain] [--limit NODES] [--solver-threads N] [--solver-memory MiB] "
    "(--text ROWS | FILE.hra | FILE.pol --hole X,Y)";

// What the command line asks for.
struct Request {
  solver::Budget budget;  // the game's defaults unless given
  bool plain = false;
  // Stays 0 only when --limit is absent, since ParseCount refuses a typed 0.
  std::uint64_t limit = 0;
  // Optional, so that an option left out differs from one given an empty value.
  std::optional<std::string> text, file, hole;
};

// Reads the arguments into request; on a mistake returns the line that says what is wrong.
std::optional<std::string> ParseArguments(int argc, char** argv, Request& request) {
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    // Takes the next argument and moves a past it, whatever it looks like: in "--limit --plain"
    // the word "--plain" is the value, and is then refused as a number.
    auto value = [&]() -> std::optional<std::string> {
      if (a + 1 >= argc) return std::nullopt;
      return std::string(argv[++a]);
    };
    if (arg == "--plain") {
      request.plain = true;
    } else if (arg == "--limit") {
      auto v = value();
      if (!v || !ParseCount(*v, request.limit)) return "--limit needs a positive number of nodes";
    } else if (arg == "--solver-threads" || arg == "--threads") {  // the older name too
      auto v = value();
      std::uint64_t n = 0;
      // The range is checked on the 64-bit value, before the narrowing cast to int. The message
      // repeats arg, so it names whichever spelling was typed.
      if (!v || !ParseCount(*v, n) || n > solver::Budget::kMaxThreads)
        return arg + " needs a number from 1 to " + std::to_string(solver::Budget::kMaxThreads);
      request.budget.threads = static_cast<int>(n);
    } else if (arg == "--solver-memory") {
      auto v = value();
      std::uint64_t n = 0;
      if (!v || !ParseCount(*v, n) || n > solver::Budget::kMaxMemoryMiB)
        return "--solver-memory needs a number of MiB from 1 to " +
               std::to_string(solver::Budget::kMaxMemoryMiB);
      request.budget.memoryMiB = static_cast<std::size_t>(n);
    } else if (arg == "--text") {
      // Only one source of the position is allowed, whether typed rows or a file; a second one
      // gets the usage line.
      if (request.text || request.file) return kUsage;
      request.text = value();
      if (!request.text) return "--text needs the board's rows";
    } else if (arg == "--hole") {
      // Kept as text and parsed in ReadStart, because --hole may come before the file it belongs
      // to. A repeated --hole replaces the earlier one.
      request.hole = value();
      if (!request.hole) return "--hole needs X,Y";
    } else if (!arg.empty() && arg[0] == '-') {
      // A file name that begins with a dash ends up here too; it can be given as "./-name.hra".
      return "unknown option " + arg;
    } else {
      if (request.text || request.file) return kUsage;
      request.file = arg;
    }
  }
  // Nothing returned means success, the reverse of ReadStart, where nothing means failure.
  return std::nullopt;
}

// The position to solve: typed rows, a saved game, or a saved board with one hole emptied.
// Without one, error says why.
std::optional<solver::WorkingBoard> ReadStart(const Request& request, std::string& error) {
  // The kind of file is told by its ending alone; the contents are checked later by the reader
  // chosen below.
  const bool game = request.file && EndsWith(*request.file, ".hra");
  const bool board = request.file && EndsWith(*request.file, ".pol");
  if (!request.text && !request.file) {
    error = kUsage;
  } else if (request.hole && !board) {
    // With rows or a saved game the stray --hole is the mistake; with any other file its ending
    // is, so "--hole 4,4 a.txt" complains about a.txt.
    error = request.text || game
                ? "--hole goes with a board file only"
                : "the file must be a game (.hra) or a board (.pol): " + *request.file;
  } else if (request.text) {
    return solve_cli::FromText(*request.text, error);
  } else if (game) {
    return solve_cli::FromGameFile(*request.file, error);
  } else if (!board) {
    error = "the file must be a game (.hra) or a board (.pol): " + *request.file;
  } else if (!request.hole) {
    error = "a board file needs --hole X,Y";
  } else if (int x = 0, y = 0; !ParseHole(*request.hole, x, y)) {
    error = "--hole needs X,Y with columns and rows from 1";
  } else {
    // x and y were declared in the condition above and stay in scope in this branch, filled in by
    // ParseHole.
    return solve_cli::FromBoardFile(*request.file, x, y, error);
  }
  // Reached only by the branches that set error themselves; the others return what their reader
  // gives, which sets error on failure.
  return std::nullopt;
}

// found, none or limit, the line one move a line as ox,oy->kx,ky, then nodes N.
void PrintResult(const solver::Result& r) {
  // A found line takes precedence over the limit. A jump from column 4, row 2 to row 4 is printed
  // as "4,2->4,4", and the node count follows in all three cases.
  std::string out = r.nalezl ? "found\n" : r.limit ? "limit\n" : "none\n";
  for (const TahRec& t : r.Tahy)
    out += std::to_string(t.ox) + "," + std::to_string(t.oy) + "->" + std::to_string(t.kx) + "," +
           std::to_string(t.ky) + "\n";
  out += "nodes " + std::to_string(r.nodes) + "\n";
  std::fputs(out.c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Recognised only as the sole argument; next to others, --help is reported as an unknown option.
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::printf(
        "%s\n\n"
        "Searches for a line of jumps that leaves one peg, with the game's solver.\n"
        "\n"
        "  --text ROWS    the board as rows joined by \"/\": \".\" no hole, \"o\" a peg,\n"
        "                 \"_\" an empty hole\n"
        "  FILE.hra       the position of a saved game\n"
        "  FILE.pol --hole X,Y\n"
        "                 a saved board with the hole at column X, row Y (from 1) emptied\n"
        "  --plain        only the search as written, without its accelerations\n"
        "  --limit NODES  give up after this many nodes\n"
        "  --solver-threads N\n"
        "                 threads that search, 1 to %d (default half the processors,\n"
        "                 at least 1: %d here); --threads N is the same\n"
        "  --solver-memory MiB\n"
        "                 the memory bound of the table of failed positions, 1 to %zu\n"
        "                 (default %zu)\n"
        "  --help         this text\n"
        "  --version      the version\n"
        "\n"
        "Without --plain the answer is the game's: when the search as written finds no\n"
        "line, a complete search follows (without the lonely-peg cut, which gives up some\n"
        "solvable positions).\n"
        "Prints found, none or limit, the line one move a line as ox,oy->kx,ky, then\n"
        "nodes N. Exit status 0, or 2 for a mistake in the arguments or the file.\n",
        kUsage, solver::Budget::kMaxThreads, solver::Budget::DefaultThreads(),
        solver::Budget::kMaxMemoryMiB, solver::Budget::kDefaultMemoryMiB);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("zerviny-solve (ZERVINY) %s\n%s", ZERVINY_VERSION, ZERVINY_VERSION_NOTICE);
    return 0;
  }
  Request request;
  // All arguments are read before any file is opened, so a mistake in them is reported first.
  if (auto mistake = ParseArguments(argc, argv, request)) return Fail(*mistake);
  std::string error;
  const std::optional<solver::WorkingBoard> start = ReadStart(request, error);
  if (!start) return Fail(error);
  solver::Hooks none;
  solver::Options options = request.budget.ToOptions();
  // Set after ToOptions, whose result replaces the whole of options.
  options.nodeLimit = request.limit;
  // A Halt thrown by the search becomes the exit status it carries. Printing waits until the
  // search has returned, so in that case no result is printed.
  try {
    if (request.plain) {
      options.fast = false;
      PrintResult(solver::NajdiReseni(*start, none, options));
    } else {
      PrintResult(solver::FindLine(*start, none, options));
    }
  } catch (const Halt& h) {
    return h.code;
  }
  // Also the status for none and limit; a calling script must read the first line of output to
  // tell the answers apart.
  return 0;
}
