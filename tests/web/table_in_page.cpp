// The solver's table in the page's memory (built by scripts/web.sh, run by node): with a bound
// above the most the page may take, the table grows until the browser gives no more, then stays
// as it is, full and whole. The search is built without catching exceptions in the page, so a
// refusal that came as one ended the game. Exit code 0 when all went as it should.
#include <cstdio>
#include <random>

#include "solver/failure_table.h"

int main() {
  constexpr int kHoles = 37;
  const std::uint64_t mask = (std::uint64_t{1} << kHoles) - 1;
  solver::FailureTable<1> table(kHoles, std::size_t{2000} << 20);
  std::mt19937_64 rng(1);
  long inserted = 0;
  while (!table.Full() && inserted < 200000000) {
    table.Insert({rng() & mask}, 1);
    ++inserted;
  }
  std::printf("%ld keys, %zu MiB, %s\n", inserted, table.Bytes() >> 20,
              table.Full() ? "full" : "not full");
  if (!table.Full() || table.Bytes() < (std::size_t{256} << 20)) return 1;
  // The last million keys are there (at its bound a full bucket gives a new key the place of
  // an old one), but for a few that met buckets already full.
  rng.seed(1);
  for (long i = 0; i < inserted - 1000000; ++i) rng();
  long found = 0;
  for (int i = 0; i < 1000000; ++i) found += table.Contains({rng() & mask});
  std::printf("%ld of the last million found\n", found);
  return found >= 970000 ? 0 : 2;
}
