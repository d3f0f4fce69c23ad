// The depth-first search for a line to one peg, on an explicit stack of levels so that the
// 224 levels of a 15 x 15 board need no deep call stack.
//
// Each level does what one call of the recursive search does:
//   1. build its move list; 2. nalezl := false; 3. an empty list succeeds with one peg left;
//   4. while moves are left, nothing found and not cancelled: report progress and take the
//      next move; 5. make it and search from the new position; 6. poll for a cancel (a cancel
//      returns at once, taking nothing back); 7. blot the progress out; 8. take the move back
//      unless a line was found.
//
// With a table of failed positions (failure_table.h) the search skips a move into a
// position that failed before as if it had been searched at once: the level blots its number
// and takes the move back as after any failed move, but does not poll, since nothing was
// explored. On boards up to 7 x 7 the move lists come from bit boards (bitboard.h), move for
// move the lists of the working board, and the list's symmetries from the position's images.
#pragma once
#include <cstdint>

#include "solver/failure_table.h"
#include "solver/search.h"

namespace solver {

template <int W>
class Helpers;

// Searches from the start: without a table the plain search, with one the fast search. With
// helpers, they start once the search has entered `helpersAfter` nodes, and from then on the
// search keeps their plan up to date.
template <int W>
Result SearchFrom(const WorkingBoard& start, FailureTable<W>* table, Hooks& hooks,
                  std::uint64_t nodeLimit, Helpers<W>* helpers = nullptr,
                  std::uint64_t helpersAfter = 0);

// The fast search with the moves of every level tried last first. What fails does not depend
// on the order, so its table entries are as sound as the search's own; it finds a line where
// the search finds one, though not always the same line. Helpers search this way: where a
// helper and the search come to the same position, they work through it from opposite ends
// and meet in the middle instead of walking the same moves one after the other.
template <int W>
Result SearchReversed(const WorkingBoard& start, FailureTable<W>& table, Hooks& hooks);

extern template Result SearchReversed<1>(const WorkingBoard&, FailureTable<1>&, Hooks&);
extern template Result SearchReversed<2>(const WorkingBoard&, FailureTable<2>&, Hooks&);
extern template Result SearchReversed<3>(const WorkingBoard&, FailureTable<3>&, Hooks&);
extern template Result SearchReversed<4>(const WorkingBoard&, FailureTable<4>&, Hooks&);

extern template Result SearchFrom<1>(const WorkingBoard&, FailureTable<1>*, Hooks&, std::uint64_t,
                                     Helpers<1>*, std::uint64_t);
extern template Result SearchFrom<2>(const WorkingBoard&, FailureTable<2>*, Hooks&, std::uint64_t,
                                     Helpers<2>*, std::uint64_t);
extern template Result SearchFrom<3>(const WorkingBoard&, FailureTable<3>*, Hooks&, std::uint64_t,
                                     Helpers<3>*, std::uint64_t);
extern template Result SearchFrom<4>(const WorkingBoard&, FailureTable<4>*, Hooks&, std::uint64_t,
                                     Helpers<4>*, std::uint64_t);

}  // namespace solver
