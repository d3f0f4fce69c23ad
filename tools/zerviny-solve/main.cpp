// zerviny-solve: the game's solver on the command line.
//   zerviny-solve [--plain] [--limit NODES] [--threads N]
//                 (--text ROWS | FILE.hra | FILE.pol --hole X,Y)
// Prints found, none or limit, the line one move a line as ox,oy->kx,ky, then nodes N.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "platform/halt.h"
#include "position.h"
#include "solver/search.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "zerviny-solve: " << message << "\n";
  return 2;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
      return false;
  return true;
}

bool ParseCount(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s.size() > 18) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return out > 0;
}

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
    "usage: zerviny-solve [--plain] [--limit NODES] [--threads N] (--text ROWS | FILE.hra | "
    "FILE.pol --hole X,Y)";

}  // namespace

int main(int argc, char** argv) {
  solver::Options options;
  std::optional<std::string> text, file, hole;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (a + 1 >= argc) return std::nullopt;
      (void)name;
      return std::string(argv[++a]);
    };
    if (arg == "--plain") {
      options.fast = false;
    } else if (arg == "--limit") {
      auto v = value("--limit");
      if (!v || !ParseCount(*v, options.nodeLimit))
        return Fail("--limit needs a positive number of nodes");
    } else if (arg == "--threads") {
      auto v = value("--threads");
      std::uint64_t n = 0;
      if (!v || !ParseCount(*v, n) || n > 16) return Fail("--threads needs a number from 1 to 16");
      options.helpers = static_cast<int>(n) - 1;
    } else if (arg == "--text") {
      if (text || file) return Fail(kUsage);
      text = value("--text");
      if (!text) return Fail("--text needs the board's rows");
    } else if (arg == "--hole") {
      hole = value("--hole");
      if (!hole) return Fail("--hole needs X,Y");
    } else if (!arg.empty() && arg[0] == '-') {
      return Fail("unknown option " + arg);
    } else {
      if (text || file) return Fail(kUsage);
      file = arg;
    }
  }

  std::string error;
  std::optional<solver::WorkingBoard> start;
  if (text) {
    if (hole) return Fail("--hole goes with a board file only");
    start = solve_cli::FromText(*text, error);
  } else if (file && EndsWith(*file, ".hra")) {
    if (hole) return Fail("--hole goes with a board file only");
    start = solve_cli::FromGameFile(*file, error);
  } else if (file && EndsWith(*file, ".pol")) {
    int x = 0, y = 0;
    if (!hole) return Fail("a board file needs --hole X,Y");
    if (!ParseHole(*hole, x, y)) return Fail("--hole needs X,Y with columns and rows from 1");
    start = solve_cli::FromBoardFile(*file, x, y, error);
  } else if (file) {
    return Fail("the file must be a game (.hra) or a board (.pol): " + *file);
  } else {
    return Fail(kUsage);
  }
  if (!start) return Fail(error);

  solver::Hooks none;
  solver::Result r;
  try {
    r = solver::NajdiReseni(*start, none, options);
  } catch (const Halt& h) {
    return h.code;
  }
  std::string out = r.nalezl ? "found\n" : r.limit ? "limit\n" : "none\n";
  for (const TahRec& t : r.Tahy)
    out += std::to_string(t.ox) + "," + std::to_string(t.oy) + "->" + std::to_string(t.kx) + "," +
           std::to_string(t.ky) + "\n";
  out += "nodes " + std::to_string(r.nodes) + "\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
