// The entry points of the search: the plain search, and the faster one, which walks the very
// same tree in the very same order and only leaves out work that cannot lead to a line:
//   - a table of positions from which the search has already failed (failure_table.h), one
//     entry shared among the images of a position under the symmetries of the board's shape
//     (keys.h);
//   - on boards up to 7 x 7, move lists from bit boards (bitboard.h);
//   - a test of the start position's class by the two diagonal three-colourings (each jump
//     flips the parity of all three colour counts): when no hole of the board can hold the
//     last peg, no line exists in any search, and the answer is none at once;
//   - on the two standard boards, the positions of few pegs from which the search succeeds,
//     listed when the program is built and installed with it (endgame.h, kCarriedShapes, says
//     to how many pegs): a move into a position of so few pegs that is not listed is skipped
//     as failed;
//   - helper threads, on searches that run long (helpers.h).
// The search itself, level by level, is in depth_first.h. Below them, the game's use of the
// search: the complete search that follows when the search as written finds nothing, and the
// share of the machine the game's solver takes.
#include "solver/search.h"

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <thread>

#include "solver/depth_first.h"
#include "solver/endgame.h"
#include "solver/failure_table.h"
#include "solver/helpers.h"
#include "solver/keys.h"

namespace solver {

namespace {

template <int W>
Result SearchFast(const WorkingBoard& start, int holes, Hooks& hooks, const Options& options) {
  // The positions of few pegs that succeed are those of the search as written. Their data is
  // mapped before the table takes its room.
  std::optional<EndgameFilter> endgame;
  if constexpr (W == 1) {
    if (start.lonelyCut && options.endgame) endgame = CarriedEndgame(start);
  }
  FailureTable<W> table(holes, options.tableBytes);
  if constexpr (W == 1) {
    if (endgame) table.UseEndgame(*endgame);
  }
  // A table of longer keys cannot make room once full (an entry rewritten in place could be
  // read half written), and helpers would soon fill it: they help where a key is one word.
  const int count = W == 1 ? options.helpers : 0;
  Helpers<W> helpers(start, table, count, options.helperMinPegs);
  Result r = SearchFrom<W>(start, &table, hooks, options.nodeLimit, count > 0 ? &helpers : nullptr,
                           options.helpersAfter);
  r.tableBytes = table.PeakBytes();
  helpers.Stop();
  r.helperNodes = helpers.Nodes();
  return r;
}

}  // namespace

bool UnsolvableByClass(const WorkingBoard& p) {
  // Colour classes (x + y) mod 3 and (x - y) mod 3: a jump covers three cells of three
  // different colours in either colouring, so all three counts change parity together. A
  // last peg on colour c needs the parities to read "only c odd" or "only c even".
  int a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  for (int y = 1; y <= p.PoleVyska; ++y)
    for (int x = 1; x <= p.PoleSirka; ++x)
      if (p.Po2[y][x] == 1) {
        ++a[(x + y) % 3];
        ++b[(x - y + 30) % 3];
      }
  auto possible = [](const int n[3], int c) {
    for (int i = 0; i < 3; ++i)
      if (i != c && n[i] % 2 == n[c] % 2) return false;
    return true;  // c's parity differs from both others
  };
  for (int y = 1; y <= p.PoleVyska; ++y)
    for (int x = 1; x <= p.PoleSirka; ++x)
      if (p.Po2[y][x] != 0 && possible(a, (x + y) % 3) && possible(b, (x - y + 30) % 3))
        return false;
  return true;
}

Result NajdiReseni(const WorkingBoard& position, Hooks& hooks, const Options& options) {
  // The board carries the rule into every copy the search and its helpers make.
  WorkingBoard start = position;
  start.lonelyCut = options.lonelyCut;
  if (!options.fast) return SearchFrom<1>(start, nullptr, hooks, options.nodeLimit);
  if (UnsolvableByClass(start)) return {};
  int holes = 0;
  for (int y = 1; y <= start.PoleVyska; ++y)
    for (int x = 1; x <= start.PoleSirka; ++x) holes += start.Po2[y][x] != 0;
  switch (KeyWords(holes)) {
    case 1:
      return SearchFast<1>(start, holes, hooks, options);
    case 2:
      return SearchFast<2>(start, holes, hooks, options);
    case 3:
      return SearchFast<3>(start, holes, hooks, options);
    default:
      return SearchFast<4>(start, holes, hooks, options);
  }
}

Result FindLine(const WorkingBoard& start, Hooks& hooks, const Options& options) {
  Result first = NajdiReseni(start, hooks, options);
  if (first.nalezl || first.quit || !options.lonelyCut) return first;
  Options complete = options;
  complete.lonelyCut = false;
  if (options.nodeLimit != 0) {
    if (first.nodes >= options.nodeLimit) {
      first.limit = first.quit = true;  // no node left for the complete search
      return first;
    }
    complete.nodeLimit = options.nodeLimit - first.nodes;
  }
  Result r = NajdiReseni(start, hooks, complete);
  r.complete = true;
  r.nodes += first.nodes;
  r.helperNodes += first.helperNodes;
  r.tableHits += first.tableHits;
  r.tableBytes = std::max(r.tableBytes, first.tableBytes);
  return r;
}

int Budget::DefaultThreads() {
  int n = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
  return std::clamp(n / 2, 1, kMaxThreads);
}

Options Budget::ToOptions() const {
  Options o;
  o.helpers = std::max(threads - 1, 0);
  o.tableBytes = memoryMiB << 20;
  return o;
}

}  // namespace solver
