// The entry points of the search: the plain search, and the faster one, which walks the very
// same tree in the very same order and only leaves out work that cannot lead to a line:
//   - a table of positions from which the search has already failed (failure_table.h), one
//     entry shared among the images of a position under the symmetries of the board's shape
//     (keys.h);
//   - on boards up to 7 x 7, move lists from bit boards (bitboard.h);
//   - a test of the start position's class by the two diagonal three-colourings (each jump
//     flips the parity of all three colour counts): when no hole of the board can hold the
//     last peg, no line exists in any search, and the answer is none at once;
//   - helper threads, on searches that run long (helpers.h).
// The search itself, level by level, is in depth_first.h.
#include "solver/search.h"

#include <cstddef>

#include "solver/depth_first.h"
#include "solver/failure_table.h"
#include "solver/helpers.h"
#include "solver/keys.h"

namespace solver {

namespace {

template <int W>
Result SearchFast(const WorkingBoard& start, int holes, Hooks& hooks, const Options& options) {
  FailureTable<W> table(holes, options.tableBytes);
  // A table of longer keys cannot make room once full (an entry rewritten in place could be
  // read half written), and helpers would soon fill it: they help where a key is one word.
  const int count = W == 1 ? options.helpers : 0;
  Helpers<W> helpers(start, table, count, options.helperMinPegs);
  Result r = SearchFrom<W>(start, &table, hooks, options.nodeLimit, count > 0 ? &helpers : nullptr,
                           options.helpersAfter);
  r.tableBytes = table.PeakBytes();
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

Result NajdiReseni(const WorkingBoard& start, Hooks& hooks, const Options& options) {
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

}  // namespace solver
