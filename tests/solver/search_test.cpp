// The search: its results, its hooks, and the faster search against the plain one.
#include <gtest/gtest.h>

#include "boards.h"
#include "platform/halt.h"
#include "solver/depth_first.h"
#include "solver/helpers.h"

using namespace solver_test;
using solver::WorkingBoard;

namespace {

// Records the calls of the search; cancels at the given poll (0: never).
class Zaznam : public solver::Hooks {
 public:
  explicit Zaznam(int cancelAt = 0) : cancelAt_(cancelAt) {}
  void VnorujiSeDal(Word zervik) override {
    log.push_back('V');
    numbers.push_back(zervik);
    ++depth;
    maxDepth = std::max(maxDepth, depth);
  }
  void Prepis() override {
    log.push_back('P');
    --depth;
  }
  void TestToQuit(bool& q) override {
    log.push_back('T');
    if (++polls == cancelAt_) q = true;
  }
  std::string log;
  std::vector<Word> numbers;
  int depth = 0, maxDepth = 0, polls = 0;

 private:
  int cancelAt_;
};

}  // namespace

TEST(SolverSearch, SmallResults) {
  for (bool fast : {false, true}) {
    solver::Options o;
    o.fast = fast;
    solver::Hooks none;
    const auto one = solver::NajdiReseni(FromRows({"_o_"}), none, o);
    EXPECT_TRUE(one.nalezl);
    EXPECT_TRUE(one.Tahy.empty());
    EXPECT_FALSE(solver::NajdiReseni(FromRows({"___"}), none, o).nalezl);
    const auto two = solver::NajdiReseni(FromRows({"_oo", "___"}), none, o);
    EXPECT_TRUE(two.nalezl);
    EXPECT_EQ(two.Tahy, std::vector<TahRec>{T(3, 1, 1, 1)});
  }
}

TEST(SolverSearch, TheStandardBoard) {
  solver::Hooks none;
  std::vector<std::string> rows = kStandard;
  rows[3][3] = 'o';
  rows[0][2] = '_';
  const WorkingBoard p = FromRows(rows);
  const auto r = solver::NajdiReseni(p, none);
  ASSERT_TRUE(r.nalezl);
  EXPECT_EQ(r.Tahy.size(), 35u);
  EXPECT_TRUE(LeadsToOnePeg(p, r.Tahy));
  // A start whose colour classes leave no hole for the last peg: none, without searching.
  const auto c = solver::NajdiReseni(FromRows(kStandard), none);
  EXPECT_FALSE(c.nalezl);
  EXPECT_EQ(c.nodes, 0u);
  EXPECT_TRUE(solver::UnsolvableByClass(FromRows(kStandard)));
}

// Levels with at least 9 pegs own a place in the progress row; the numbers count down the
// moves of the level still to start; every number is blotted out once its move is done.
TEST(SolverSearch, ProgressCallsFollowTheLevels) {
  // 12 pegs in a solvable position.
  const WorkingBoard p = FromRows({"_oooo_", "oooooo", "oo____"});
  ASSERT_EQ(p.PocetZervin, 12);
  Zaznam z;
  const auto r = solver::NajdiReseni(p, z, Plain());
  EXPECT_EQ(z.maxDepth, 4);  // 12, 11, 10 and 9 pegs
  EXPECT_EQ(z.depth, 0);     // every number blotted out again, found or not
  EXPECT_EQ(z.numbers.front(), Seznam(p).size());
  (void)r;
  // 8 pegs: nothing drawn, but a poll after every explored move.
  Zaznam small;
  solver::NajdiReseni(FromRows({"_ooo_", "ooooo", "_____"}), small, Plain());
  EXPECT_EQ(small.log.find_first_not_of('T'), std::string::npos);
  EXPECT_GT(small.polls, 0);
}

// A cancel returns at once: no move is taken back, no more numbers, one last poll per level.
TEST(SolverSearch, CancelReturnsAtOnce) {
  const WorkingBoard p = FromRows(kCross);
  for (bool fast : {false, true}) {
    Zaznam z(50);
    solver::Options o;
    o.fast = fast;
    const auto r = solver::NajdiReseni(p, z, o);
    EXPECT_TRUE(r.quit);
    EXPECT_FALSE(r.nalezl);
    // After the cancelling poll: one more poll for each level above, nothing else.
    const std::string after = z.log.substr(z.log.size() - static_cast<std::size_t>(z.polls - 50));
    EXPECT_EQ(after.find_first_not_of('T'), std::string::npos);
    EXPECT_GT(z.polls, 50);
    EXPECT_LT(z.polls - 50, 32);
  }
}

TEST(SolverSearch, NodeLimitStopsLikeACancel) {
  solver::Hooks none;
  const auto r = solver::NajdiReseni(FromRows(kCross), none, Plain(1000));
  EXPECT_TRUE(r.limit);
  EXPECT_FALSE(r.nalezl);
  EXPECT_EQ(r.nodes, 1000u);
}

// A 15 x 15 board goes 200 levels deep at once; the levels live on the heap.
TEST(SolverSearch, DeepBoardsNeedNoDeepCallStack) {
  std::vector<std::string> rows(15, std::string(15, 'o'));
  rows[7][7] = '_';
  solver::Hooks none;
  Zaznam z;
  const auto r = solver::NajdiReseni(FromRows(rows), z, Plain(2000));
  EXPECT_TRUE(r.limit);
  EXPECT_GE(z.maxDepth, 21);
}

// The faster search must give the plain search's answer and line on every position.
TEST(SolverSearch, FastEqualsPlainOnRandomPositions) {
  std::mt19937 rng(2024);
  int found = 0, none = 0;
  for (int round = 0; round < 1500; ++round) {
    // Every fifth board too large for the bit-board lists, with fewer pegs.
    const bool large = round % 5 == 0;
    const int w = large ? 9 + static_cast<int>(rng() % 3) : 3 + static_cast<int>(rng() % 4);
    const int h = large ? 6 : rng() % 3 == 0 ? w : 3 + static_cast<int>(rng() % 4);
    WorkingBoard p = large ? RandomBoard(rng, w, h, 2, 3, 4) : RandomBoard(rng, w, h, 1, 5, 2);
    // Symmetric shapes and positions now and then, so that the table's shared entries and
    // the symmetry pruning meet.
    if (rng() % 2)
      for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) p.Set(w + 1 - x, y, p.At(x, y));
    p.CountPegs();
    solver::Hooks hooks;
    const auto plain = solver::NajdiReseni(p, hooks, Plain(20000));
    if (plain.limit) continue;
    const auto fast = solver::NajdiReseni(p, hooks);
    ASSERT_EQ(fast.nalezl, plain.nalezl) << round;
    ASSERT_EQ(fast.Tahy, plain.Tahy) << round;
    ASSERT_LE(fast.nodes, plain.nodes) << round;
    if (plain.nalezl) {
      ASSERT_TRUE(LeadsToOnePeg(p, plain.Tahy));
      ++found;
    } else {
      ++none;
    }
  }
  EXPECT_GT(found, 100);
  EXPECT_GT(none, 100);
}

// Success of the plain search is the same for a position and its images under the board
// shape's symmetries, which is what lets the table share entries among them.
TEST(SolverSearch, SuccessIsTheSameForMirrorImages) {
  std::mt19937 rng(77);
  int checked = 0;
  for (int round = 0; round < 300; ++round) {
    const int n = 4 + static_cast<int>(rng() % 2);
    WorkingBoard p = RandomBoard(rng, n, n, 0, 3, 1);
    auto image = [&](int g) {
      WorkingBoard q = p;
      for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
          const int ix[] = {n + 1 - x, x, n + 1 - x, y, n + 1 - y, n + 1 - y, y};
          const int iy[] = {y, n + 1 - y, n + 1 - y, x, n + 1 - x, x, n + 1 - x};
          q.Set(ix[g], iy[g], p.At(x, y));
        }
      return q;
    };
    solver::Hooks hooks;
    const auto base = solver::NajdiReseni(p, hooks, Plain(20000));
    if (base.limit) continue;
    for (int g = 0; g < 7; ++g) {
      const auto r = solver::NajdiReseni(image(g), hooks, Plain(20000));
      if (r.limit) continue;
      ASSERT_EQ(r.nalezl, base.nalezl) << round << " image " << g;
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
}

namespace {

solver::Options WithHelpers(int helpers, std::size_t tableBytes = std::size_t{512} << 20) {
  solver::Options o;
  o.helpers = helpers;
  o.helpersAfter = 300;
  o.helperMinPegs = 4;
  o.tableBytes = tableBytes;
  return o;
}

}  // namespace

// Helper threads only add failed positions to the table: the line stays the one the search
// finds alone. The boards cover the table's four-byte slots (33 and 37 holes), its eight-byte
// ones (49 holes), and a small bound where entries push each other out.
TEST(SolverSearch, HelpersLeaveTheLineUnchanged) {
  std::mt19937 rng(31);
  std::vector<std::string> filled(7, "ooooooo"), standard = kStandard;
  filled[3][3] = '_';
  standard[3][3] = 'o';
  standard[0][2] = '_';
  struct Board {
    std::vector<std::string> rows;
    std::size_t tableBytes;
  };
  const Board boards[] = {{kCross, std::size_t{512} << 20},
                          {standard, std::size_t{512} << 20},
                          {filled, std::size_t{512} << 20},
                          {standard, std::size_t{1} << 20}};
  int found = 0, none = 0, helped = 0;
  for (const Board& b : boards) {
    const WorkingBoard full = FromRows(b.rows);
    for (int round = 0; round < 6; ++round) {
      const int pegs = 14 + static_cast<int>(rng() % 8);
      const WorkingBoard p = round % 2 ? MidGame(full, pegs, rng) : Backwards(full, pegs, rng);
      solver::Hooks hooks;
      solver::Options alone = WithHelpers(0, b.tableBytes);
      alone.nodeLimit = 3000000;
      const auto a = solver::NajdiReseni(p, hooks, alone);
      if (a.limit) continue;
      const auto h = solver::NajdiReseni(p, hooks, WithHelpers(4, b.tableBytes));
      ASSERT_EQ(h.nalezl, a.nalezl) << round;
      ASSERT_EQ(h.Tahy, a.Tahy) << round;
      if (a.nalezl) {
        ASSERT_TRUE(LeadsToOnePeg(p, h.Tahy));
        ++found;
      } else {
        ++none;
      }
      helped += h.helperNodes > 0;
    }
  }
  EXPECT_GT(found, 5);
  EXPECT_GT(none, 5);
  EXPECT_GT(helped, 0);  // helpers did run (how much depends on the machine)
}

// The helpers' search, with every level's moves last first, finds a line exactly where the
// search finds one, and a table it filled leaves the search's line the same.
TEST(SolverSearch, TheReversedSearchFailsWhereTheSearchFails) {
  std::mt19937 rng(53);
  int found = 0, none = 0, otherLine = 0;
  for (const auto& rows : {kCross, kStandard}) {
    const WorkingBoard full = FromRows(rows);
    int holes = 0;
    for (const std::string& row : rows)
      holes +=
          static_cast<int>(std::count_if(row.begin(), row.end(), [](char c) { return c != '.'; }));
    for (int round = 0; round < 30; ++round) {
      const int pegs = 8 + static_cast<int>(rng() % 9);
      const WorkingBoard p = round % 2 ? MidGame(full, pegs, rng) : Backwards(full, pegs, rng);
      solver::Hooks hooks;
      solver::FailureTable<1> alone(holes, std::size_t{64} << 20),
          reversed(holes, std::size_t{64} << 20);
      const auto forward = solver::SearchFrom<1>(p, &alone, hooks, 0);
      const auto r = solver::SearchReversed<1>(p, reversed, hooks);
      ASSERT_EQ(r.nalezl, forward.nalezl) << round;
      const auto after = solver::SearchFrom<1>(p, &reversed, hooks, 0);
      ASSERT_EQ(after.nalezl, forward.nalezl) << round;
      ASSERT_EQ(after.Tahy, forward.Tahy) << round;
      if (forward.nalezl) {
        ASSERT_TRUE(LeadsToOnePeg(p, r.Tahy)) << round;
        otherLine += r.Tahy != forward.Tahy;
        ++found;
      } else {
        ++none;
      }
    }
  }
  EXPECT_GT(found, 10);
  EXPECT_GT(none, 10);
  EXPECT_GT(otherLine, 5);  // it did go the other way
}

// A helper's job that succeeded rules out the jobs above its level and the later moves of
// that level, while the level's node stays on the search's path. A deeper success rules out
// more and takes its place; a shallower one or a later move of the same level does not.
TEST(SolverSearch, ASucceededJobRulesOutWhatLiesPastIt) {
  using Job = solver::Plan::Job;
  solver::Plan plan;
  plan.epoch[3] = 7;
  plan.epoch[5] = 2;
  EXPECT_FALSE(plan.Beyond({1, 0, 4}));
  plan.Solved({3, 7, 4});
  plan.Solved({3, 7, 6});  // a later move of the same level
  plan.Solved({1, 0, 1});  // a shallower level
  const struct {
    Job job;
    bool beyond;
  } cases[] = {{{2, 0, 1}, true},  {{0, 0, 9}, true},  {{3, 7, 5}, true},
               {{3, 7, 4}, false}, {{3, 7, 2}, false}, {{5, 2, 9}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(plan.Beyond(c.job), c.beyond) << c.job.d << " " << c.job.j;
    EXPECT_EQ(plan.Open(c.job), !c.beyond) << c.job.d << " " << c.job.j;
  }
  plan.Solved({5, 2, 3});
  EXPECT_TRUE(plan.Beyond({4, 0, 1}));
  EXPECT_TRUE(plan.Beyond({5, 2, 4}));
  EXPECT_FALSE(plan.Beyond({5, 2, 3}));
  plan.epoch[5] = 3;  // the search left that node: what it ruled out is open again
  EXPECT_FALSE(plan.Beyond({4, 0, 1}));
}

// A hook that ends the program (a Halt) leaves the search while helpers run; they are
// stopped and joined on the way out.
TEST(SolverSearch, HaltFromAHookStopsTheHelpers) {
  class HaltAfterPolls : public solver::Hooks {
   public:
    void TestToQuit(bool&) override {
      if (++polls == 5000) throw Halt{7};
    }
    int polls = 0;
  } hooks;
  EXPECT_THROW(solver::NajdiReseni(FromRows(kCross), hooks, WithHelpers(3)), Halt);
  EXPECT_EQ(hooks.polls, 5000);
}
