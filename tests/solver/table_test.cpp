// The table of failed positions: what went in is found again as it grows, nothing else is
// ever found, and it keeps to its memory bound.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <thread>
#include <unordered_set>
#include <vector>

#include "boards.h"
#include "solver/failure_table.h"

namespace {

// Distinct random keys of the given number of bits, and as many others never inserted.
struct KeySets {
  std::vector<std::uint64_t> in, out;
};

KeySets RandomKeys(int bits, std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  std::unordered_set<std::uint64_t> seen;
  KeySets k;
  while (k.out.size() < n) {
    const std::uint64_t x = rng() & mask;
    if (!seen.insert(x).second) continue;
    (k.in.size() < n ? k.in : k.out).push_back(x);
  }
  return k;
}

}  // namespace

// Four-byte slots (37 holes) and eight-byte ones (49 holes): the table grows through several
// sizes, on its own and while shared (grown by its owner), and loses at most the few entries
// of buckets that overflowed on the way (more with eight slots a bucket than with sixteen).
TEST(SolverTable, GrowingKeepsItsEntriesAndFindsNothingElse) {
  for (int holes : {37, 49}) {
    for (bool shared : {false, true}) {
      solver::FailureTable<1> table(holes, std::size_t{512} << 20);
      if (shared) table.Share();
      const KeySets k = RandomKeys(holes, 200000, static_cast<unsigned>(holes));
      std::uint64_t work = 0;
      for (std::uint64_t key : k.in) {
        table.Insert({key}, ++work % 5000);
        if (shared && table.WantsToGrow()) table.Grow();
      }
      EXPECT_GE(table.PeakBytes(), std::size_t{1} << 20) << holes;  // it grew: 256 KiB, 1 MiB
      std::size_t found = 0;
      for (std::uint64_t key : k.in) found += table.Contains({key});
      EXPECT_GE(found, k.in.size() * (holes == 37 ? 97 : 93) / 100) << holes << " " << shared;
      for (std::uint64_t key : k.out) ASSERT_FALSE(table.Contains({key})) << holes;
    }
  }
}

// Grown in parts, the table keeps what growing at once keeps: exactly the same entries, part by
// part in order, also for a number of parts that does not divide the buckets, and by several
// threads at once (as the helpers share the work: each old bucket's entries go to buckets of
// their own).
TEST(SolverTable, GrowingInPartsKeepsItsEntries) {
  const KeySets k = RandomKeys(37, 300000, 11);
  // Each table gets the same inserts, shared (so that only grow(table) grows it), and grows
  // at the same points, each time before it is three quarters full.
  auto fill = [&k](solver::FailureTable<1>& table, auto grow) {
    table.Share();
    std::uint64_t work = 0;
    int grown = 0;
    for (std::size_t i = 0; i < k.in.size(); ++i) {
      table.Insert({k.in[i]}, ++work % 5000);
      if (i != 40000 && i != 150000) continue;
      grow(table);
      ++grown;
    }
    return grown;
  };
  solver::FailureTable<1> whole(37, std::size_t{512} << 20);
  const int grown = fill(whole, [](solver::FailureTable<1>& t) { t.Grow(); });
  ASSERT_EQ(grown, 2);
  // 256 KiB, 1 MiB, 4 MiB, in place; copied, the last two side by side.
  EXPECT_EQ(whole.PeakBytes(),
            (std::size_t{4} << 20) + (solver::Words::kGrowsInPlace ? 0 : 1 << 20));
  for (int parts : {3, 16}) {
    solver::FailureTable<1> inOrder(37, std::size_t{512} << 20);
    fill(inOrder, [parts](solver::FailureTable<1>& t) {
      ASSERT_TRUE(t.BeginGrow());
      for (int p = 0; p < parts; ++p) t.GrowPart(p, parts);
      t.EndGrow();
    });
    for (std::uint64_t key : k.in)
      ASSERT_EQ(inOrder.Contains({key}), whole.Contains({key})) << parts;

    solver::FailureTable<1> shared(37, std::size_t{512} << 20);
    EXPECT_EQ(fill(shared,
                   [parts](solver::FailureTable<1>& t) {
                     ASSERT_TRUE(t.BeginGrow());
                     std::vector<std::thread> growers;
                     for (int c = 0; c < 4; ++c)
                       growers.emplace_back([&t, parts, c] {
                         for (int p = c; p < parts; p += 4) t.GrowPart(p, parts);
                       });
                     for (std::thread& c : growers) c.join();
                     t.EndGrow();
                   }),
              grown);
    for (std::uint64_t key : k.in)
      ASSERT_EQ(shared.Contains({key}), whole.Contains({key})) << parts;
    for (std::uint64_t key : k.out) ASSERT_FALSE(shared.Contains({key})) << parts;
  }
}

// At its bound the table stops growing, says so, and new entries take the places of those
// that saved the least work.
TEST(SolverTable, AtItsBoundEntriesThatSavedMostStay) {
  const std::size_t bound = std::size_t{1} << 20;
  solver::FailureTable<1> table(37, bound);
  const KeySets k = RandomKeys(37, 400000, 5);
  for (std::size_t i = 0; i < k.in.size(); ++i)
    table.Insert({k.in[i]}, i % 2 == 0 ? 1 : 1000000);  // every second one saved much
  EXPECT_TRUE(table.Full());
  EXPECT_FALSE(table.WantsToGrow());
  EXPECT_LE(table.PeakBytes(), bound);
  std::size_t small = 0, large = 0;
  for (std::size_t i = 0; i < k.in.size(); ++i)
    (i % 2 == 0 ? small : large) += table.Contains({k.in[i]});
  EXPECT_GT(large, 4 * small);
  for (std::uint64_t key : k.out) ASSERT_FALSE(table.Contains({key}));
}

namespace {

#if !defined(__SANITIZE_ADDRESS__)
// The address space the process has mapped, in bytes.
std::size_t MappedBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (f == nullptr || std::fscanf(f, "%lu", &pages) != 1) pages = 0;
  if (f != nullptr) std::fclose(f);
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Under a limit of 160 MiB more than the process has mapped: exit code 0 when every table and
// search did as they should, another one saying which did not.
[[noreturn]] void UnderALimit(const solver::WorkingBoard& cross, const std::vector<TahRec>& line) {
  solver::Options alone;
  alone.helpers = 0;
  solver::Hooks hooks;
  const rlim_t limit = MappedBytes() + (std::size_t{160} << 20);
  const struct rlimit r = {limit, limit};
  if (setrlimit(RLIMIT_AS, &r) != 0) std::_Exit(10);
  {
    // One-word keys: room for a smaller table than the bound of 512 MiB.
    const KeySets k = RandomKeys(37, 1000000, 3);
    solver::FailureTable<1> narrow(37, std::size_t{512} << 20);
    for (std::uint64_t key : k.in) narrow.Insert({key}, 1);
    std::size_t found = 0;
    for (std::uint64_t key : k.in) found += narrow.Contains({key});
    if (found < k.in.size() * 97 / 100 || narrow.PeakBytes() < (std::size_t{16} << 20))
      std::_Exit(11);  // it grew, as far as its entries asked
    // Longer keys: a larger table found no room, and the one it had stays whole.
    solver::FailureTable<2> wide(100, std::size_t{8} << 30);
    auto keys = [](auto each) {
      std::mt19937_64 rng(9);
      for (int i = 0; i < 3000000; ++i)
        each(solver::Key<2>{rng(), rng() & ((std::uint64_t{1} << 36) - 1)});
    };
    keys([&wide](const solver::Key<2>& key) { wide.Insert(key, 1); });
    if (!wide.Full()) std::_Exit(12);  // it could not grow as far as the bound
    std::size_t kept = 0;
    keys([&wide, &kept](const solver::Key<2>& key) { kept += wide.Contains(key); });
    if (kept < 100000) std::_Exit(13);
    // Words the system refuses are an answer, not an exception: the search catches none.
    solver::Words none;
    if (none.Take(std::size_t{1} << 37, std::size_t{1} << 37) || none.size() != 0) std::_Exit(15);
  }
  // The game's search on its default bound.
  if (solver::NajdiReseni(cross, hooks, alone).Tahy != line) std::_Exit(14);
  std::_Exit(0);
}
#endif

}  // namespace

// Under a limit on address space (ulimit -v) that leaves less than a table's bound, the table
// takes the room the system gives: it keeps what it holds, and the search finds the line it
// finds without the limit. Asking for the whole bound threw, which ended the game.
TEST(SolverTable, ALimitOnAddressSpaceLeavesLessRoomNotAnEnd) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer maps terabytes of shadow memory";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const solver::WorkingBoard cross = solver_test::FromRows(solver_test::kCross);
  solver::Options alone;
  alone.helpers = 0;
  solver::Hooks hooks;
  const std::vector<TahRec> line = solver::NajdiReseni(cross, hooks, alone).Tahy;
  ASSERT_FALSE(line.empty());
  EXPECT_EXIT(UnderALimit(cross, line), ::testing::ExitedWithCode(0), "");
#endif
}
