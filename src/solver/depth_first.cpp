#include "solver/depth_first.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "solver/bitboard.h"
#include "solver/helpers.h"
#include "solver/keys.h"

namespace solver {

namespace {

// After a cancel at depth d, every level above returns at once, each polling once more as its
// search call ends.
void ReturnAll(Hooks& hooks, bool& quit, std::size_t d) {
  while (d > 0) {
    --d;
    hooks.TestToQuit(quit);
  }
}

// One level of the search: the move list of its position and how far it has got in it.
template <int W>
struct Level {
  TTahy SeznamTahu;
  Word PocetTahu = 0;
  int i = 0;                  // moves of the list started (a byte would wrap past 255 moves)
  std::uint64_t entered = 0;  // the search's node count as it entered the level
  std::vector<Key<W>> keys;   // the positions after each move, as the table files them
};

// One depth-first search from a start: the plain one without a table, the fast one with.
template <int W>
class Search {
 public:
  Search(const WorkingBoard& start, FailureTable<W>* table) : s_(start), table_(table) {
    if (table_ != nullptr) {
      keys_.emplace(start);
      if (BitBoard::Fits(start)) bitboard_.emplace(start);
      endgame_ = table_->Endgame();
      if (endgame_ != nullptr) fewPegs_ = endgame_->MaxPegs() + 1;
    }
  }

  // Starts the helpers when the search enters its node number `after`; from then on the
  // search keeps their plan up to date.
  void StartHelpersAfter(std::uint64_t after, Helpers<W>* helpers) {
    startAfter_ = after;
    helpers_ = helpers;
  }

  // Every level tries its moves last first: a helper's search (SearchReversed).
  void Reverse() { reverse_ = true; }

  Result Run(Hooks& hooks, std::uint64_t nodeLimit);

 private:
  bool Enter(std::size_t d);
  bool SkipAll(std::size_t d, int n);
  void StartHelpers(std::size_t d);
  void Publish(std::size_t d);
  void Advance(const TahRec& t);
  void Fail(std::size_t d, std::uint64_t work);
  void TakeBack(const TahRec& t);
  // The positions the moves of the current position lead to are few enough for the endgame
  // filter to answer for them.
  bool FewAfter() const { return static_cast<int>(s_.PocetZervin) <= fewPegs_; }
  // The progress row (search.h): a level's moves left are shown where its position holds at
  // least 9 pegs, and a move's number is blotted out where `after`, the pegs the move leaves,
  // are at least 8.
  void ShowLeft(Hooks& hooks, Word left) const {
    if (s_.PocetZervin >= 9) hooks.VnorujiSeDal(left);
  }
  static void BlotOut(Hooks& hooks, int after) {
    if (after >= 8) hooks.Prepis();
  }
  Level<W>& LevelAt(std::size_t d) {
    while (levels_.size() <= d) levels_.push_back(std::make_unique<Level<W>>());
    return *levels_[d];
  }

  WorkingBoard s_;
  FailureTable<W>* table_;
  const EndgameFilter* endgame_ = nullptr;
  int fewPegs_ = -1;  // the most pegs whose moves lead to positions the filter answers for
  std::optional<Keys<W>> keys_;
  std::optional<BitBoard> bitboard_;
  std::uint64_t startAfter_ = 0;
  Helpers<W>* helpers_ = nullptr;
  Plan* plan_ = nullptr;  // the helpers' plan, once they run

  // One level per peg at most, and one more for the position after the last move.
  std::vector<std::unique_ptr<Level<W>>> levels_;
  std::vector<TahRec> Tahy_;
  bool nalezl_ = false, reverse_ = false;
  std::uint64_t nodes_ = 0, hits_ = 0;
  Hooks* hooks_ = nullptr;       // Run's
  std::uint64_t nodeLimit_ = 0;  // Run's
};

// Steps 1 to 3 of the level at depth d; true when it has moves to try.
template <int W>
bool Search<W>::Enter(std::size_t d) {
  Level<W>& L = LevelAt(d);
  if (++nodes_ == startAfter_ && helpers_ != nullptr) StartHelpers(d);
  // Where helpers share the table, the line the position goes into if it fails is asked for
  // to be written while its moves are tried: another thread has often read it, and the write
  // would first wait for its copy to be given up (two and four threads on the 37-cell board
  // a twentieth to a tenth faster).
  if (d > 0 && table_ != nullptr) {
    const Level<W>& above = *levels_[d - 1];
    table_->PrefetchForInsertFiled(above.keys[static_cast<std::size_t>(above.i)]);
  }
  // 1. The move list, and the table keys of the positions its moves lead to, whose table
  // lines are asked for at once: the lookups then find them in the cache, and a position
  // that failed before is skipped without making its move. The bit boards make each key as
  // soon as its move has passed the mobility filter, so that the lines come while the list
  // is pruned and ordered. Positions few enough for the endgame filter ask for its line
  // instead.
  const bool few = FewAfter();
  if (bitboard_) {
    if (L.keys.size() <= BitBoard::kMaxMoves) L.keys.resize(BitBoard::kMaxMoves + 1);
    // The table's and the filter's fields that every key's prefetch reads, copied for the
    // node: read where they are, each key would read them again (FailureTable<1>::Ahead).
    const auto ahead = table_->Snapshot();
    std::optional<EndgameFilter> filter;
    if (few) filter = *endgame_;
    // Most positions whose moves the filter answers for are leaves: it rules out every move.
    // Their lists are then neither ordered nor tried one by one. Where the node limit has run
    // out, Run tries the moves itself, as that stops the search at the first of them.
    const bool settle = few && (nodeLimit_ == 0 || nodes_ < nodeLimit_);
    const bool settled = bitboard_->ZjistiTahy(
        s_, L.SeznamTahu, L.PocetTahu, [this](TSym& sym) { keys_->Symetrie(sym); }, L.keys.data(),
        [this, &ahead, &filter, few](const TahRec& t, int side) {
          const Key<W> k = ahead.Filed(keys_->CanonicalAfter(t, side));
          if (few)
            filter->Prefetch(k[0]);
          else
            ahead.PrefetchFiled(k);
          return k;
        },
        [&filter, settle](const Key<W>* made, int n) {
          if (!settle) return false;
          bool any = false;
          for (int i = 0; i < n; ++i) any |= filter->Contains(made[i][0]);
          return !any;
        });
    if (settled) return SkipAll(d, L.PocetTahu);
  } else {
    s_.ZjistiTahy(L.SeznamTahu, L.PocetTahu);
    if (table_) {
      if (L.keys.size() <= L.PocetTahu) L.keys.resize(L.PocetTahu + 1u);
      for (Word m = 1; m <= L.PocetTahu; ++m) {
        L.keys[m] = table_->Filed(keys_->CanonicalAfter(L.SeznamTahu[m]));
        if (few)
          endgame_->Prefetch(L.keys[m][0]);
        else
          table_->PrefetchFiled(L.keys[m]);
      }
    }
  }
  // 2. Nothing found yet. 3. An empty list succeeds with one peg left; a dead end goes into
  // the table.
  nalezl_ = false;
  if (L.PocetTahu == 0) {
    nalezl_ = s_.PocetZervin == 1;
    if (!nalezl_ && table_ && s_.PocetZervin > 0) Fail(d, 1);
    return false;
  }
  if (reverse_) {
    std::reverse(L.SeznamTahu.t.begin() + 1, L.SeznamTahu.t.begin() + 1 + L.PocetTahu);
    std::reverse(L.keys.begin() + 1, L.keys.begin() + 1 + L.PocetTahu);
  }
  L.i = 0;
  L.entered = nodes_;
  if (plan_ != nullptr) {
    plan_->Entered(d, 0);
    if ((nodes_ & 63) == 0) Publish(d);
  }
  return true;
}

// The level at depth d, whose n moves all lead to positions known to fail, skips them all as
// Run would, one by one: each with its progress and its blotting out, none polled for a
// cancel, and then fails.
template <int W>
bool Search<W>::SkipAll(std::size_t d, int n) {
  nalezl_ = false;
  for (int left = n; left > 0; --left) {
    ShowLeft(*hooks_, static_cast<Word>(left));
    BlotOut(*hooks_, s_.PocetZervin - 1);
  }
  hits_ += static_cast<std::uint64_t>(n);
  if (plan_ != nullptr) plan_->Entered(d, static_cast<std::uint32_t>(n));  // every move started
  Fail(d, 1);
  return false;
}

// The helpers start as the search enters a level at depth d, and from then on read its plan.
template <int W>
void Search<W>::StartHelpers(std::size_t d) {
  helpers_->Start();
  plan_ = helpers_->plan();
  // The levels above were entered before the plan: their moves started so far.
  for (std::size_t k = 0; k < d; ++k)
    plan_->started[k].store(static_cast<std::uint32_t>(levels_[k]->i), std::memory_order_relaxed);
}

// Copies the path to depth d and the lists of the levels that changed since the last copy.
template <int W>
void Search<W>::Publish(std::size_t d) {
  std::lock_guard<std::mutex> hold(plan_->lock);
  plan_->path.assign(Tahy_.begin(), Tahy_.begin() + static_cast<std::ptrdiff_t>(d));
  plan_->levels.resize(d + 1);
  for (std::size_t k = 0; k <= d; ++k) {
    Plan::LevelCopy& u = plan_->levels[k];
    const std::uint32_t e = plan_->epoch[k].load(std::memory_order_relaxed);
    if (u.epoch == e && !u.moves.empty()) continue;
    u.epoch = e;
    const Level<W>& L = *levels_[k];
    u.moves.assign(L.SeznamTahu.t.begin() + 1, L.SeznamTahu.t.begin() + 1 + L.PocetTahu);
  }
}

// The position of the level at depth d failed after `work` nodes: into the table, which grows
// while the helpers wait. Its key is the one the level above made for its move.
template <int W>
void Search<W>::Fail(std::size_t d, std::uint64_t work) {
  const Level<W>* above = d > 0 ? levels_[d - 1].get() : nullptr;
  table_->InsertFiled(
      above ? above->keys[static_cast<std::size_t>(above->i)] : table_->Filed(keys_->Canonical()),
      work);
  if (plan_ != nullptr && table_->WantsToGrow()) helpers_->GrowTable();
}

// Step 5's move on the board, in the line, and in the keys and bits that mirror the board.
template <int W>
void Search<W>::Advance(const TahRec& t) {
  if (!bitboard_) s_.MakeMove(t);  // the bit boards' lists read no cell of the working board
  Tahy_.push_back(t);
  --s_.PocetZervin;
  if (keys_) keys_->Toggle(t);
  if (bitboard_) bitboard_->Toggle(t);
}

// Step 8: the move taken back everywhere Advance made it.
template <int W>
void Search<W>::TakeBack(const TahRec& t) {
  ++s_.PocetZervin;
  Tahy_.pop_back();
  if (!bitboard_) s_.UndoMove(t);
  if (keys_) keys_->Toggle(t);
  if (bitboard_) bitboard_->Toggle(t);
}

// The levels from the start down, each through steps 1 to 8; the search from the position a
// level's move leads to is the level below it.
template <int W>
Result Search<W>::Run(Hooks& hooks, std::uint64_t nodeLimit) {
  Result r;
  bool quit = false;
  hooks_ = &hooks;
  nodeLimit_ = nodeLimit;
  if (Enter(0)) {
    std::size_t d = 0;
    for (;;) {
      Level<W>& L = *levels_[d];
      // 4. While moves are left, nothing found and not cancelled: progress, the next move.
      if (L.i < L.PocetTahu && !nalezl_ && !quit) {
        ShowLeft(hooks, static_cast<Word>(L.PocetTahu - L.i));
        const TahRec t = L.SeznamTahu[++L.i];
        if (plan_ != nullptr)
          plan_->started[d].store(static_cast<std::uint32_t>(L.i), std::memory_order_relaxed);
        const bool limit = nodeLimit != 0 && nodes_ >= nodeLimit;
        const Key<W>* key = table_ ? &L.keys[static_cast<std::size_t>(L.i)] : nullptr;
        if (!limit && key != nullptr &&
            (FewAfter() ? !endgame_->Contains((*key)[0]) : table_->ContainsFiled(*key))) {
          // Failed before, or known to fail: searched at once, as if the move had been made
          // and taken back. Nothing was explored, so there is nothing to poll for; the level
          // goes on as after any failed move.
          ++hits_;
          BlotOut(hooks, s_.PocetZervin - 1);
          continue;
        }
        // 5. The move made, and the search from the new position: the level below.
        Advance(t);
        if (limit) {
          r.limit = quit = true;  // not entered: stops as a cancel does
        } else if (Enter(d + 1)) {
          ++d;
          continue;
        }
      } else {
        // The level returns. A level that found nothing and was not cancelled has failed.
        if (table_ && !nalezl_ && !quit) Fail(d, nodes_ - L.entered + 1);
        if (d == 0) break;
        --d;
      }
      // Back at level d after its current move's search.
      // 6. The poll for a cancel.
      hooks.TestToQuit(quit);
      if (quit) {
        ReturnAll(hooks, quit, d);
        break;
      }
      // 7. The progress blotted out.
      BlotOut(hooks, s_.PocetZervin);
      // 8. The move taken back, unless a line was found.
      if (!nalezl_) TakeBack(levels_[d]->SeznamTahu[levels_[d]->i]);
    }
  }
  r.nalezl = nalezl_;
  r.quit = quit;
  if (nalezl_) r.Tahy = Tahy_;
  if (quit && !nalezl_) r.path = Tahy_;
  r.nodes = nodes_;
  r.tableHits = hits_;
  return r;
}

}  // namespace

template <int W>
Result SearchFrom(const WorkingBoard& start, FailureTable<W>* table, Hooks& hooks,
                  std::uint64_t nodeLimit, Helpers<W>* helpers, std::uint64_t helpersAfter) {
  Search<W> s(start, table);
  if (helpers != nullptr) s.StartHelpersAfter(helpersAfter, helpers);
  return s.Run(hooks, nodeLimit);
}

template <int W>
Result SearchReversed(const WorkingBoard& start, FailureTable<W>& table, Hooks& hooks) {
  Search<W> s(start, &table);
  s.Reverse();
  return s.Run(hooks, 0);
}

// One search for each length of key (in words).
template Result SearchReversed<1>(const WorkingBoard&, FailureTable<1>&, Hooks&);
template Result SearchReversed<2>(const WorkingBoard&, FailureTable<2>&, Hooks&);
template Result SearchReversed<3>(const WorkingBoard&, FailureTable<3>&, Hooks&);
template Result SearchReversed<4>(const WorkingBoard&, FailureTable<4>&, Hooks&);
template Result SearchFrom<1>(const WorkingBoard&, FailureTable<1>*, Hooks&, std::uint64_t,
                              Helpers<1>*, std::uint64_t);
template Result SearchFrom<2>(const WorkingBoard&, FailureTable<2>*, Hooks&, std::uint64_t,
                              Helpers<2>*, std::uint64_t);
template Result SearchFrom<3>(const WorkingBoard&, FailureTable<3>*, Hooks&, std::uint64_t,
                              Helpers<3>*, std::uint64_t);
template Result SearchFrom<4>(const WorkingBoard&, FailureTable<4>*, Hooks&, std::uint64_t,
                              Helpers<4>*, std::uint64_t);

}  // namespace solver
