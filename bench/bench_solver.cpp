// The solver on a fixed set of positions: the plain search (with a node limit) beside the
// fast one on one thread and with its helper threads, with answer, nodes, time and memory;
// and the cost of the cancel test's polling.
//   bench_solver [PLAIN_LIMIT]     (default 2000000 nodes)
//   bench_solver polling           only the cost of the cancel test's polling
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game/solver_panel.h"
#include "platform/machine.h"
#include "shell/globals.h"
#include "solver/search.h"

namespace {

using solver::WorkingBoard;

WorkingBoard FromRows(const std::vector<std::string>& rows) {
  std::vector<Byte> cells;
  for (const std::string& r : rows)
    for (char c : r) cells.push_back(c == 'o' ? 1 : c == '_' ? 2 : 0);
  return WorkingBoard::FromCells(static_cast<Byte>(rows.front().size()),
                                 static_cast<Byte>(rows.size()), cells);
}

const std::vector<std::string> kCross = {"..ooo..", "..ooo..", "ooooooo", "ooooooo",
                                         "ooooooo", "..ooo..", "..ooo.."};
const std::vector<std::string> kStandard = {"..ooo..", ".ooooo.", "ooooooo", "ooooooo",
                                            "ooooooo", ".ooooo.", "..ooo.."};

WorkingBoard Vacancy(const std::vector<std::string>& rows, int x, int y) {
  std::vector<std::string> r = rows;
  r[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)] = '_';
  return FromRows(r);
}

// A mid-game position: random legal moves from the start until `pegs` are left, retrying
// with the next seed when the game sticks earlier.
WorkingBoard MidGame(const WorkingBoard& start, int pegs, unsigned seed) {
  for (;; ++seed) {
    std::mt19937 rng(seed);
    WorkingBoard p = start;
    solver::TTahy t;
    Word n = 0;
    while (p.PocetZervin > pegs) {
      p.GenerateMoves(t, n);
      if (n == 0) break;
      p.MakeMove(t[1 + static_cast<int>(rng() % n)]);
      --p.PocetZervin;
    }
    if (p.PocetZervin == pegs) return p;
  }
}

double MaxRssMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

struct Run {
  solver::Result r;
  double seconds = 0;
};

Run Solve(const WorkingBoard& p, solver::Hooks& hooks, const solver::Options& o) {
  const auto t0 = std::chrono::steady_clock::now();
  Run run;
  run.r = solver::NajdiReseni(p, hooks, o);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return run;
}

const char* Answer(const solver::Result& r) {
  return r.nalezl ? "found" : r.limit ? "limit" : "none";
}

// The real cancel test of the game, on a headless machine; progress drawing left out.
class PollOnly : public solver::Hooks {
 public:
  void TestToQuit(bool& q) override {
    ++polls;
    panel.TestToQuit(q);
  }
  SolverPanel panel;
  std::uint64_t polls = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const bool pollingOnly = argc > 1 && std::string(argv[1]) == "polling";
  const std::uint64_t plainLimit =
      argc > 1 && !pollingOnly ? std::strtoull(argv[1], nullptr, 10) : 2000000;
  struct Entry {
    std::string name;
    WorkingBoard p;
    std::uint64_t fastLimit = 0;
  };
  std::vector<Entry> set;
  set.push_back({"cross33 centre", Vacancy(kCross, 4, 4)});
  // Every single-vacancy start: mirror images take different times, since the search's
  // order is not symmetric.
  for (int y = 1; y <= 7; ++y)
    for (int x = 1; x <= 7; ++x)
      if (kStandard[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)] != '.')
        set.push_back({"std37 hole " + std::to_string(x) + "," + std::to_string(y),
                       Vacancy(kStandard, x, y)});
  set.push_back(
      {"15x15 centre", Vacancy(std::vector<std::string>(15, std::string(15, 'o')), 8, 8), 5000000});
  for (int pegs = 16; pegs <= 26; pegs += 2) {
    set.push_back({"cross33 mid " + std::to_string(pegs),
                   MidGame(Vacancy(kCross, 4, 4), pegs, 100u + static_cast<unsigned>(pegs))});
    set.push_back({"std37 mid " + std::to_string(pegs),
                   MidGame(Vacancy(kStandard, 3, 1), pegs, 200u + static_cast<unsigned>(pegs))});
  }

  const int threads = solver::Options::DefaultHelpers() + 1;
  std::printf(
      "plain: node limit %llu; fast: one thread, and %d threads (nodes: the search's own "
      "+ the helpers')\n",
      static_cast<unsigned long long>(plainLimit), threads);
  std::printf("%-16s %4s | %-5s %9s %7s | %-5s %9s %7s | %-5s %8s %9s %6s | %6s | %9s %s\n",
              "position", "pegs", "plain", "nodes", "s", "fast1", "nodes", "s", "fastN", "nodes",
              "+helpers", "s", "MiB", "ratio", "same");
  solver::Hooks none;
  if (pollingOnly) set.clear();
  for (const Entry& e : set) {
    solver::Options plain;
    plain.fast = false;
    plain.nodeLimit = plainLimit;
    solver::Options one;
    one.nodeLimit = e.fastLimit;
    one.helpers = 0;
    solver::Options many;
    many.nodeLimit = e.fastLimit;
    const Run a = Solve(e.p, none, plain);
    const Run b = Solve(e.p, none, one);
    const Run c = Solve(e.p, none, many);
    const double ratio =
        static_cast<double>(a.r.nodes) / static_cast<double>(std::max<std::uint64_t>(b.r.nodes, 1));
    // The fast searches must agree with each other always, and with the plain one where it
    // finished.
    const bool fastSame =
        b.r.limit || c.r.limit || (b.r.nalezl == c.r.nalezl && b.r.Tahy == c.r.Tahy);
    const bool plainSame =
        a.r.limit || b.r.limit || (a.r.nalezl == b.r.nalezl && a.r.Tahy == b.r.Tahy);
    std::printf(
        "%-16s %4d | %-5s %9llu %7.2f | %-5s %9llu %7.2f | %-5s %8llu %9llu %6.2f | %6.1f | "
        "%s%8.0f %s\n",
        e.name.c_str(), e.p.PocetZervin, Answer(a.r), static_cast<unsigned long long>(a.r.nodes),
        a.seconds, Answer(b.r), static_cast<unsigned long long>(b.r.nodes), b.seconds, Answer(c.r),
        static_cast<unsigned long long>(c.r.nodes),
        static_cast<unsigned long long>(c.r.helperNodes), c.seconds,
        static_cast<double>(std::max(b.r.tableBytes, c.r.tableBytes)) / (1 << 20),
        a.r.limit ? ">" : " ", ratio, fastSame && plainSame ? (a.r.limit ? "-" : "yes") : "NO");
    std::fflush(stdout);
  }
  if (!pollingOnly) std::printf("peak resident memory of the whole run: %.1f MiB\n", MaxRssMiB());

  // Cancel polling: the same fast search with a no-op hook and with the game's cancel test
  // on a headless machine in fast polling. The difference of the two times is within the
  // noise of this measure, so the polls are also timed on their own: as many calls of the
  // cancel test as the search made, in a loop.
  const WorkingBoard p = Vacancy(kStandard, 4, 2);
  double quiet = 0, polled = 0, loop = 0;
  solver::Options single;  // one thread, so that the times compare
  single.helpers = 0;
  std::uint64_t nodes = 0, polls = 0;
  for (int round = 0; round < 3; ++round) {
    quiet += Solve(p, none, single).seconds;
    ResetGlobals();
    platform::StartHeadless(platform::Script{});
    platform::FastPolling fastPolling;
    PollOnly hooks;
    const Run r = Solve(p, hooks, single);
    polled += r.seconds;
    nodes = r.r.nodes;
    polls = hooks.polls;
    const auto t0 = std::chrono::steady_clock::now();
    bool q = false;
    for (std::uint64_t k = 0; k < polls; ++k) hooks.panel.TestToQuit(q);
    loop += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  std::printf(
      "cancel polling on std37 hole 4,2 (%llu nodes, %llu polls a run, 3 runs): no-op %.3f s, "
      "polled %.3f s (%+.1f %%); the polls alone %.3f s, %.1f %% of the search\n",
      static_cast<unsigned long long>(nodes), static_cast<unsigned long long>(polls), quiet, polled,
      100.0 * (polled - quiet) / quiet, loop, 100.0 * loop / quiet);
  return 0;
}
