// The solver on a fixed set of positions and on every single-vacancy start of the 33-hole
// cross and the 37-cell board: the fast search on one thread and with its default threads,
// each run in a process of its own so that its peak memory is its own, and, on request, the
// plain search beside them as the check of the line.
//   bench_solver [--set fixed|cross33|std37|all] [--only NAME] [--check] [--plain-limit N]
//                [--repeat N] [--seconds S] [--table-mib N]
//   bench_solver polling     only the cost of the cancel test's polling
// Columns: the answer (found, none, limit: the node limit ran out, stop: the time ran out);
// nodes, the positions whose move list the search built (on the default threads, the
// search's own, and the helpers' apart); hits, the moves the search skipped because the
// table held the position they lead to as failed (not entered, not counted as nodes); the
// time (the median of the repeats); ns per node of the search's own nodes; the peak resident
// memory of the process that ran it. "same": the line equals the plain search's (yes), or,
// where the plain search ran out of nodes, comes no earlier in its order than the path the
// plain search had reached (prefix); "-" when unchecked.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The plus fifteen cells wide with arms three wide.
std::vector<std::string> Plus15() {
  std::vector<std::string> rows(15, std::string(15, '.'));
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x)
      if ((x >= 6 && x <= 8) || (y >= 6 && y <= 8))
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'o';
  return rows;
}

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

struct Entry {
  std::string name;
  WorkingBoard p;
  std::uint64_t fastLimit = 0;  // nodes (0: none)
  bool timed = false;           // stopped after the time limit
};

std::vector<Entry> Positions(const std::string& set) {
  std::vector<Entry> out;
  auto starts = [&](const std::vector<std::string>& rows, const char* name) {
    for (int y = 1; y <= 7; ++y)
      for (int x = 1; x <= 7; ++x)
        if (rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)] != '.')
          out.push_back({std::string(name) + " hole " + std::to_string(x) + "," + std::to_string(y),
                         Vacancy(rows, x, y)});
  };
  if (set == "fixed" || set == "all") {
    out.push_back({"cross33 centre", Vacancy(kCross, 4, 4)});
    out.push_back({"15x15 centre",
                   Vacancy(std::vector<std::string>(15, std::string(15, 'o')), 8, 8), 5000000});
    out.push_back({"plus15 centre", Vacancy(Plus15(), 8, 8), 0, true});
    for (int pegs = 16; pegs <= 26; pegs += 2) {
      out.push_back({"cross33 mid " + std::to_string(pegs),
                     MidGame(Vacancy(kCross, 4, 4), pegs, 100u + static_cast<unsigned>(pegs))});
      out.push_back({"std37 mid " + std::to_string(pegs),
                     MidGame(Vacancy(kStandard, 3, 1), pegs, 200u + static_cast<unsigned>(pegs))});
    }
  }
  // Mirror images take different times, since the search's order is not symmetric.
  if (set == "cross33" || set == "all") starts(kCross, "cross33");
  if (set == "std37" || set == "all") starts(kStandard, "std37");
  return out;
}

// Stops the search (as a cancel) once the time is up.
class Deadline : public solver::Hooks {
 public:
  explicit Deadline(double seconds)
      : end_(std::chrono::steady_clock::now() +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                 std::chrono::duration<double>(seconds))) {}
  void TestToQuit(bool& q) override {
    if ((++polls_ & 1023) == 0 && std::chrono::steady_clock::now() >= end_) q = stopped = true;
  }
  bool stopped = false;

 private:
  std::chrono::steady_clock::time_point end_;
  std::uint64_t polls_ = 0;
};

// What a run tells the benchmark.
struct Run {
  std::string answer;
  std::uint64_t nodes = 0, hits = 0, helperNodes = 0;
  double seconds = 0, mib = 0;
  std::vector<TahRec> line, path;  // the line found; the path where a limit stopped it
};

template <typename R>
std::uint64_t TableHits(const R& r) {
  if constexpr (requires { r.tableHits; })
    return r.tableHits;
  else
    return 0;
}

template <typename R>
std::vector<TahRec> StopPath(const R& r) {
  if constexpr (requires { r.path; })
    return r.path;
  else
    return {};
}

bool WriteAll(int fd, const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  while (n > 0) {
    const ssize_t k = write(fd, c, n);
    if (k <= 0) return false;
    c += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

bool ReadAll(int fd, void* p, std::size_t n) {
  char* c = static_cast<char*>(p);
  while (n > 0) {
    const ssize_t k = read(fd, c, n);
    if (k <= 0) return false;
    c += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

// One search in a child process; its figures come back through a pipe, its peak memory
// from the system's account of the child.
Run Solve(const Entry& e, const solver::Options& o, double timeLimit) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(3);
  const pid_t pid = fork();
  if (pid < 0) std::exit(3);
  if (pid == 0) {
    close(fds[0]);
    Deadline deadline(e.timed ? timeLimit : 1e9);
    const auto t0 = std::chrono::steady_clock::now();
    const solver::Result r = solver::NajdiReseni(e.p, deadline, o);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const char answer = r.nalezl ? 'f' : r.limit ? 'l' : deadline.stopped ? 's' : 'n';
    const std::uint64_t head[4] = {r.nodes, TableHits(r), r.helperNodes, 0};
    const std::vector<TahRec> path = StopPath(r);
    const std::uint32_t sizes[2] = {static_cast<std::uint32_t>(r.Tahy.size()),
                                    static_cast<std::uint32_t>(path.size())};
    const bool ok = WriteAll(fds[1], &answer, 1) && WriteAll(fds[1], head, sizeof head) &&
                    WriteAll(fds[1], &s, sizeof s) && WriteAll(fds[1], sizes, sizeof sizes) &&
                    WriteAll(fds[1], r.Tahy.data(), r.Tahy.size() * sizeof(TahRec)) &&
                    WriteAll(fds[1], path.data(), path.size() * sizeof(TahRec));
    _exit(ok ? 0 : 4);
  }
  close(fds[1]);
  Run run;
  char answer = '?';
  std::uint64_t head[4] = {};
  std::uint32_t sizes[2] = {};
  bool ok = ReadAll(fds[0], &answer, 1) && ReadAll(fds[0], head, sizeof head) &&
            ReadAll(fds[0], &run.seconds, sizeof run.seconds) &&
            ReadAll(fds[0], sizes, sizeof sizes);
  if (ok) {
    run.line.resize(sizes[0]);
    run.path.resize(sizes[1]);
    ok = ReadAll(fds[0], run.line.data(), sizes[0] * sizeof(TahRec)) &&
         ReadAll(fds[0], run.path.data(), sizes[1] * sizeof(TahRec));
  }
  close(fds[0]);
  int status = 0;
  rusage u{};
  wait4(pid, &status, 0, &u);
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_solver: the run of %s failed\n", e.name.c_str());
    std::exit(3);
  }
  run.answer = answer == 'f' ? "found" : answer == 'l' ? "limit" : answer == 's' ? "stop" : "none";
  run.nodes = head[0];
  run.hits = head[1];
  run.helperNodes = head[2];
  run.mib = static_cast<double>(u.ru_maxrss) / 1024.0;
  return run;
}

// The fastest run keeps its figures, the median time stands for all.
Run Repeated(const Entry& e, const solver::Options& o, int repeat, double timeLimit) {
  std::vector<Run> runs;
  for (int k = 0; k < repeat; ++k) runs.push_back(Solve(e, o, timeLimit));
  std::vector<double> t;
  double mib = 0;
  for (const Run& r : runs) {
    t.push_back(r.seconds);
    mib = std::max(mib, r.mib);
  }
  std::sort(t.begin(), t.end());
  Run r = runs.front();
  r.seconds = t[t.size() / 2];
  r.mib = mib;
  return r;
}

// The line found by the fast search against the plain search's: equal where the plain one
// finished; where its node limit stopped it, every move of its path before the point where
// the two part was tried first by both, and at that point the fast line's move must come
// later in the list (the earlier ones all failed in the plain search).
const char* Compare(const WorkingBoard& start, const Run& plain, const Run& fast) {
  if (plain.answer != "limit")
    return plain.answer == fast.answer && plain.line == fast.line ? "yes" : "NO";
  if (fast.answer != "found") return "prefix";
  if (plain.path.empty()) return "-";  // this build does not tell its path
  WorkingBoard p = start;
  for (std::size_t d = 0; d < plain.path.size(); ++d) {
    if (d >= fast.line.size()) return "NO";
    if (plain.path[d] != fast.line[d]) {
      solver::TTahy t;
      Word n = 0;
      p.ZjistiTahy(t, n);
      int a = 0, b = 0;
      for (int i = 1; i <= n; ++i) {
        if (t[i] == plain.path[d]) a = i;
        if (t[i] == fast.line[d]) b = i;
      }
      return a > 0 && b > a ? "prefix" : "NO";
    }
    p.MakeMove(plain.path[d]);
    --p.PocetZervin;
  }
  return "prefix";
}

double NsPerNode(const Run& r) {
  return r.nodes == 0 ? 0 : 1e9 * r.seconds / static_cast<double>(r.nodes);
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

double Seconds(const WorkingBoard& p, solver::Hooks& hooks, const solver::Options& o,
               std::uint64_t* nodes = nullptr) {
  const auto t0 = std::chrono::steady_clock::now();
  const solver::Result r = solver::NajdiReseni(p, hooks, o);
  if (nodes != nullptr) *nodes = r.nodes;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Cancel polling: the same fast search with a no-op hook and with the game's cancel test on
// a headless machine in fast polling. The difference of the two times is within the noise
// of this measure, so the polls are also timed on their own: as many calls of the cancel
// test as the search made, in a loop.
void Polling() {
  const WorkingBoard p = Vacancy(kStandard, 4, 2);
  double quiet = 0, polled = 0, loop = 0;
  solver::Options single;  // one thread, so that the times compare
  single.helpers = 0;
  solver::Hooks none;
  std::uint64_t nodes = 0, polls = 0;
  for (int round = 0; round < 3; ++round) {
    quiet += Seconds(p, none, single);
    ResetGlobals();
    platform::StartHeadless(platform::Script{});
    platform::FastPolling fastPolling;
    PollOnly hooks;
    polled += Seconds(p, hooks, single, &nodes);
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
}

const char* kUsage =
    "usage: bench_solver [--set fixed|cross33|std37|all] [--only NAME] [--check]\n"
    "                    [--plain-limit NODES] [--repeat N] [--seconds S] [--table-mib N]\n"
    "       bench_solver polling\n";

bool Number(const char* s, std::uint64_t& out) {
  char* end = nullptr;
  if (*s < '0' || *s > '9') return false;
  out = std::strtoull(s, &end, 10);
  return *end == '\0' && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string set = "all", only;
  bool check = false;
  std::uint64_t plainLimit = 2000000, repeat = 1, seconds = 60, tableMiB = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "polling" && argc == 2) {
      Polling();
      return 0;
    }
    if (a == "--check") {
      check = true;
    } else if (a == "--set" && v &&
               (std::string(v) == "fixed" || std::string(v) == "cross33" ||
                std::string(v) == "std37" || std::string(v) == "all")) {
      set = argv[++i];
    } else if (a == "--only" && v) {
      only = argv[++i];
    } else if (a == "--plain-limit" && v && Number(v, plainLimit)) {
      ++i;
    } else if (a == "--repeat" && v && Number(v, repeat)) {
      ++i;
    } else if (a == "--seconds" && v && Number(v, seconds)) {
      ++i;
    } else if (a == "--table-mib" && v && Number(v, tableMiB) && tableMiB < (1u << 20)) {
      ++i;
    } else {
      std::fprintf(stderr, "bench_solver: unknown or incomplete argument: %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  std::vector<Entry> positions = Positions(set);
  if (!only.empty()) std::erase_if(positions, [&](const Entry& e) { return e.name != only; });
  if (positions.empty()) {
    std::fprintf(stderr, "bench_solver: no position named %s\n", only.c_str());
    return 2;
  }
  const int threads = solver::Options::DefaultHelpers() + 1;
  std::printf(
      "fast search on 1 thread and on its default %d, table bound %llu MiB; plain search (%s, "
      "node limit %llu); time limit %llu s where marked\n",
      threads,
      static_cast<unsigned long long>(tableMiB != 0 ? tableMiB
                                                    : solver::Options{}.tableBytes >> 20),
      check ? "checked" : "not run", static_cast<unsigned long long>(plainLimit),
      static_cast<unsigned long long>(seconds));
  std::printf("%-19s %4s | %-5s %10s %9s %7s %6s %6s | %-5s %10s %10s %9s %7s %6s %6s | %s\n",
              "position", "pegs", "1thr", "nodes", "hits", "s", "ns/nd", "MiB", "Nthr", "nodes",
              "+helpers", "hits", "s", "ns/nd", "MiB", "same");
  for (const Entry& e : positions) {
    solver::Options one;
    one.nodeLimit = e.fastLimit;
    one.helpers = 0;
    solver::Options many;
    many.nodeLimit = e.fastLimit;
    if (tableMiB != 0) one.tableBytes = many.tableBytes = std::size_t{tableMiB} << 20;
    const int r = static_cast<int>(repeat);
    const Run a = Repeated(e, one, r, static_cast<double>(seconds));
    const Run b = Repeated(e, many, r, static_cast<double>(seconds));
    const bool finished =
        a.answer != "limit" && a.answer != "stop" && b.answer != "limit" && b.answer != "stop";
    const bool agree = !finished || (a.answer == b.answer && a.line == b.line);
    const char* same = agree ? "-" : "NO";
    if (agree && check && finished) {
      solver::Options plain;
      plain.fast = false;
      plain.nodeLimit = plainLimit;
      Entry untimed = e;
      untimed.timed = false;
      same = Compare(e.p, Solve(untimed, plain, 0), a);
    }
    std::printf(
        "%-19s %4d | %-5s %10llu %9llu %7.3f %6.0f %6.1f | %-5s %10llu %10llu %9llu %7.3f %6.0f "
        "%6.1f | %s\n",
        e.name.c_str(), e.p.PocetZervin, a.answer.c_str(), static_cast<unsigned long long>(a.nodes),
        static_cast<unsigned long long>(a.hits), a.seconds, NsPerNode(a), a.mib, b.answer.c_str(),
        static_cast<unsigned long long>(b.nodes), static_cast<unsigned long long>(b.helperNodes),
        static_cast<unsigned long long>(b.hits), b.seconds, NsPerNode(b), b.mib, same);
    std::fflush(stdout);
  }
  return 0;
}
