// FindLine, the solver as the game hands its line over: the search as written first, and the
// complete search without the lonely-peg cut only when the first finds none.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <optional>
#include <random>
#include <unordered_map>

#include "boards.h"

using namespace solver_test;
using solver::WorkingBoard;

namespace {

// Whether any line of legal jumps leaves one peg, by trying them all (no cut at all), with
// the positions already decided remembered by their pegs. Boards of at most 64 cells; gives
// up (nullopt) after `budget` positions.
class Exhaustive {
 public:
  explicit Exhaustive(std::size_t budget) : budget_(budget) {}
  std::optional<bool> Solvable(WorkingBoard p) {
    p.CountPegs();
    const bool r = Search(p);
    if (known_.size() > budget_) return std::nullopt;
    return r;
  }

 private:
  bool Search(WorkingBoard& p) {
    if (p.PocetZervin == 1) return true;
    std::uint64_t key = 0;
    for (int y = 1, i = 0; y <= p.PoleVyska; ++y)
      for (int x = 1; x <= p.PoleSirka; ++x, ++i)
        if (p.At(x, y) == 1) key |= std::uint64_t{1} << i;
    if (const auto it = known_.find(key); it != known_.end()) return it->second;
    bool r = false;
    if (known_.size() <= budget_)
      for (const TahRec& t : AllMoves(p)) {
        p.MakeMove(t);
        --p.PocetZervin;
        r = Search(p);
        ++p.PocetZervin;
        p.UndoMove(t);
        if (r) break;
      }
    known_[key] = r;
    return r;
  }
  std::size_t budget_;
  std::unordered_map<std::uint64_t, bool> known_;
};

// Records the polls of the search; cancels at the given poll (0: never).
class Polls : public solver::Hooks {
 public:
  explicit Polls(int cancelAt = 0) : cancelAt_(cancelAt) {}
  void TestToQuit(bool& q) override {
    if (++count == cancelAt_) q = true;
  }
  int count = 0;

 private:
  int cancelAt_;
};

// The position of the issue: the search as written gives it up at the root (the peg at 1,3
// is lonely), though 5,3->3,3 4,1->4,3 4,3->2,3 1,3->3,3 leaves one peg.
const std::vector<std::string> kLonelyAtRoot = {"___o_", "___o_", "o__oo"};
// No peg of the start is lonely, nor of any position on a line to one peg before the fourth
// move: every line passes a position with a lonely peg four moves deep, where the search as
// written turns back.
const std::vector<std::string> kLonelyDeep = {"___oo_", "o__oo_", "_o__o_",
                                              "o___o_", "_o_o__", "o_____"};

}  // namespace

TEST(SolverFindLine, LinesTheLonelyCutHides) {
  for (const auto& rows : {kLonelyAtRoot, kLonelyDeep}) {
    const WorkingBoard p = FromRows(rows);
    SCOPED_TRACE(rows.front());
    for (bool fast : {false, true}) {
      solver::Options o;
      o.fast = fast;
      solver::Hooks none;
      const auto asWritten = solver::NajdiReseni(p, none, o);
      EXPECT_FALSE(asWritten.nalezl);
      EXPECT_FALSE(asWritten.quit);
      const auto r = solver::FindLine(p, none, o);
      ASSERT_TRUE(r.nalezl) << fast;
      EXPECT_TRUE(r.complete);
      EXPECT_TRUE(LeadsToOnePeg(p, r.Tahy));
      EXPECT_GT(r.nodes, asWritten.nodes);  // both searches counted
    }
  }
  solver::Hooks none;
  EXPECT_EQ(solver::FindLine(FromRows(kLonelyAtRoot), none).Tahy,
            (std::vector<TahRec>{T(5, 3, 3, 3), T(4, 1, 4, 3), T(4, 3, 2, 3), T(1, 3, 3, 3)}));
  // The deep one is not given up at the root: the search as written walks a while first.
  const WorkingBoard deep = FromRows(kLonelyDeep);
  EXPECT_FALSE(deep.OsamelyZervinek());
  EXPECT_GT(solver::NajdiReseni(deep, none).nodes, 50u);
}

// A position with a line to one peg on a small board with a few cells without a hole:
// jumps played backwards from one peg (a peg jumps back over an empty hole, leaving pegs on
// both), as many as fit up to `pegs`.
WorkingBoard Backwards(std::mt19937& rng, int w, int h, int pegs) {
  WorkingBoard p(static_cast<Byte>(w), static_cast<Byte>(h));
  std::vector<std::pair<int, int>> holes;
  for (int y = 1; y <= h; ++y)
    for (int x = 1; x <= w; ++x)
      if (rng() % 6 != 0) {
        p.Set(x, y, 2);
        holes.emplace_back(x, y);
      }
  if (!holes.empty()) PlayBackwards(p, holes, pegs, 500, rng);
  return p;
}

// Where the search as written finds a line, FindLine hands over exactly that line; where it
// finds none, the complete search finds one exactly when some line of jumps leaves one peg.
// Random positions give both answers; positions played backwards from one peg all have a
// line, and now and then the search as written misses it.
TEST(SolverFindLine, KeepsTheLineAndOtherwiseFindsOneWhenOneExists) {
  std::mt19937 rng(1414);
  int kept = 0, rescued = 0, none = 0;
  for (int round = 0; round < 4000; ++round) {
    WorkingBoard p;
    if (round % 2 == 0) {
      p = Backwards(rng, 3 + static_cast<int>(rng() % 4), 3 + static_cast<int>(rng() % 4),
                    3 + static_cast<int>(rng() % 8));
    } else {
      // Every fifth board too large for the bit-board lists, with fewer pegs.
      const bool large = round % 5 == 0;
      const int w = large ? 9 + static_cast<int>(rng() % 2) : 3 + static_cast<int>(rng() % 4);
      const int h = large ? 6 : rng() % 3 == 0 ? w : 3 + static_cast<int>(rng() % 4);
      p = large ? RandomBoard(rng, w, h, 2, 2, 5) : RandomBoard(rng, w, h, 1, 4, 3);
      if (rng() % 2)  // symmetric now and then, for the symmetry pruning
        for (int y = 1; y <= h; ++y)
          for (int x = 1; x <= w; ++x) p.Set(w + 1 - x, y, p.At(x, y));
      p.CountPegs();
    }
    if (p.PocetZervin == 0) continue;
    const std::optional<bool> solvable = Exhaustive(20000).Solvable(p);
    if (!solvable) continue;
    solver::Hooks hooks;
    const auto first = solver::NajdiReseni(p, hooks);
    const auto r = solver::FindLine(p, hooks);
    ASSERT_FALSE(r.quit) << round;
    ASSERT_EQ(r.nalezl, *solvable) << round;
    if (first.nalezl) {
      ASSERT_EQ(r.Tahy, first.Tahy) << round;
      ASSERT_FALSE(r.complete) << round;
      ++kept;
    } else {
      ASSERT_TRUE(r.complete) << round;
      rescued += r.nalezl;
      none += !r.nalezl;
    }
    if (r.nalezl) {
      ASSERT_TRUE(LeadsToOnePeg(p, r.Tahy)) << round;
    }
  }
  EXPECT_GT(kept, 100);
  EXPECT_GT(rescued, 5);
  EXPECT_GT(none, 100);
}

// The complete search runs with its own table and helpers of its own, which search by its
// rules: its line stays the one it finds alone. The positions have a lonely peg at the start,
// so the search as written gives up at once and the complete search does all the work.
TEST(SolverFindLine, HelpersLeaveTheCompleteSearchsLineUnchanged) {
  // The pegs at 4,7 are lonely; the complete searches take some 270,000 and 70,000 nodes.
  const std::vector<std::string> standard = {"..ooo..", ".oo_oo.", "_oooooo", "oo_o_oo",
                                             "_o___o_", "._____.", ".._o_.."};
  const std::vector<std::string> cross = {"..o_o..", "..ooo..", "o_oo___", "oooo__o",
                                          "oooo___", "..__o..", ".._oo.."};
  struct Case {
    std::vector<std::string> rows;
    std::size_t tableBytes;
  };
  const Case cases[] = {{standard, std::size_t{512} << 20},
                        {cross, std::size_t{512} << 20},
                        {cross, std::size_t{1} << 20}};
  int helped = 0;
  for (const Case& c : cases) {
    const WorkingBoard p = FromRows(c.rows);
    ASSERT_TRUE(p.OsamelyZervinek());
    solver::Options alone;
    alone.helpers = 0;
    alone.tableBytes = c.tableBytes;
    solver::Options with = alone;
    with.helpers = 4;
    with.helpersAfter = 300;
    with.helperMinPegs = 4;
    solver::Hooks hooks;
    const auto a = solver::FindLine(p, hooks, alone);
    ASSERT_TRUE(a.complete);
    if (a.nalezl) {
      EXPECT_TRUE(LeadsToOnePeg(p, a.Tahy));
    }
    // On a busy machine the helpers may not get to run in one try.
    for (int run = 0; run < 20; ++run) {
      const auto h = solver::FindLine(p, hooks, with);
      ASSERT_EQ(h.nalezl, a.nalezl) << c.tableBytes << " run " << run;
      ASSERT_EQ(h.Tahy, a.Tahy) << c.tableBytes << " run " << run;
      if (h.helperNodes > 0) {
        ++helped;
        break;
      }
    }
  }
  EXPECT_EQ(helped, 3);  // helpers did run, each time
}

// A cancel in either search ends FindLine; a node limit counts the nodes of both.
TEST(SolverFindLine, CancelAndNodeLimitReachTheCompleteSearch) {
  // A lonely peg at 1,1 and a large block: the search as written gives up at the root, the
  // complete search runs long.
  std::vector<std::string> rows(8, "ooooooooo");
  rows[0] = "o________";
  rows[1] = rows[2] = "_________";
  rows[5][3] = '_';
  const WorkingBoard p = FromRows(rows);
  solver::Hooks none;
  solver::Options limited;
  limited.nodeLimit = 5000;
  const auto first = solver::NajdiReseni(p, none, limited);
  ASSERT_FALSE(first.nalezl);
  ASSERT_FALSE(first.quit);
  const auto r = solver::FindLine(p, none, limited);
  EXPECT_TRUE(r.complete);
  EXPECT_TRUE(r.limit);
  EXPECT_TRUE(r.quit);
  EXPECT_EQ(r.nodes, 5000u);
  // The player's cancel at the 200th poll: the first search made fewer.
  Polls quiet;
  solver::NajdiReseni(p, quiet);
  ASSERT_LT(quiet.count, 200);
  Polls cancel(200);
  const auto c = solver::FindLine(p, cancel);
  EXPECT_TRUE(c.quit);
  EXPECT_FALSE(c.limit);
  EXPECT_FALSE(c.nalezl);
  EXPECT_LT(cancel.count, 200 + 60);  // one last poll for each level, then no more
  // A cancel in the first search stops it all: no complete search.
  const WorkingBoard cross = FromRows(kCross);
  Polls early(50);
  const auto e = solver::FindLine(cross, early);
  EXPECT_TRUE(e.quit);
  EXPECT_FALSE(e.complete);
  // Without the lonely cut asked for, FindLine is the complete search alone.
  solver::Options complete;
  complete.lonelyCut = false;
  const auto once = solver::FindLine(FromRows(kLonelyAtRoot), none, complete);
  EXPECT_TRUE(once.nalezl);
  EXPECT_FALSE(once.complete);
}

// The default takes half the processors the thread may run on, at least one.
TEST(SolverBudget, DefaultsAndOptions) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) cpus.push_back(c);
  for (const std::size_t n : {1u, 2u, 3u, 4u, 6u}) {
    if (n > cpus.size()) break;
    cpu_set_t some;
    CPU_ZERO(&some);
    for (std::size_t i = 0; i < n; ++i) CPU_SET(cpus[i], &some);
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    EXPECT_EQ(solver::Budget::DefaultThreads(), std::max<int>(1, static_cast<int>(n) / 2)) << n;
    EXPECT_EQ(solver::Budget().ToOptions().helpers, std::max<int>(0, static_cast<int>(n) / 2 - 1));
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  const solver::Budget b;
  EXPECT_EQ(b.memoryMiB, 512u);
  const solver::Options o = b.ToOptions();
  EXPECT_EQ(o.helpers, b.threads - 1);
  EXPECT_EQ(o.tableBytes, std::size_t{512} << 20);
  EXPECT_TRUE(o.fast);
  EXPECT_TRUE(o.lonelyCut);
  const solver::Options small = solver::Budget{1, 3}.ToOptions();
  EXPECT_EQ(small.helpers, 0);
  EXPECT_EQ(small.tableBytes, std::size_t{3} << 20);
}
