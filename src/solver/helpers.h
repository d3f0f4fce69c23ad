// Helper threads, on searches that run long: each takes a move on the search's current path
// that it is in or has yet to try, searches the position it leads to (its moves last first), and
// puts what fails into the same table. Failure depends on the position alone, so their entries are
// as sound as the search's own; the search keeps its order and only finds more of its failing
// subtrees already known. The table keeps growing with the search: the helpers wait while it moves.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "solver/failure_table.h"
#include "solver/search.h"

namespace solver {

// What the helper threads see of the search: for every depth, how often a node was entered
// there and how many of its moves were started, kept up to date by the search itself; and,
// under the lock, a copy of its path and of its levels' move lists, renewed every few nodes.
struct Plan {
  // A level per peg and one more: every depth a search reaches.
  static constexpr int kDepths = kMaxSide * kMaxSide + 1;
  struct LevelCopy {
    std::uint32_t epoch = 0;
    std::vector<TahRec> moves;  // the level's list, from 0
  };
  struct Job {  // a helper's job: move j (from 1) of the level at depth d entered epoch-th
    int d;
    std::uint32_t epoch;
    int j;
    bool operator==(const Job&) const = default;
  };

  std::atomic<std::uint32_t> epoch[kDepths] = {};
  std::atomic<std::uint32_t> started[kDepths] = {};
  // The deepest job a helper found to succeed, packed by Solved (0: none). Its level's node
  // then succeeds, so the search never goes past that move, nor back above the level: the
  // levels above and the later moves of that one are no use to anyone.
  std::atomic<std::uint64_t> solved{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> pause{false};  // the table is about to move: helpers leave their jobs

  std::mutex lock;
  std::vector<TahRec> path;       // the moves from the start to the deepest level copied
  std::vector<LevelCopy> levels;  // the levels on the path
  std::vector<Job> claimed;       // the jobs helpers are working on

  // The search entered a new node at depth d, with `begun` of its moves started: the jobs of
  // the node that was there before are closed. Only the search's own thread calls it.
  void Entered(std::size_t d, std::uint32_t begun) {
    started[d].store(begun, std::memory_order_relaxed);
    epoch[d].store(epoch[d].load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }

  // The job is still open: its level is the same node, and the search has not gone past that
  // move (it may be searching it too, from the other end).
  bool Open(const Job& u) const {
    return epoch[u.d].load(std::memory_order_relaxed) == u.epoch &&
           started[u.d].load(std::memory_order_relaxed) <= static_cast<std::uint32_t>(u.j) &&
           !Beyond(u);
  }
  // The job lies past a move found to succeed: above its level, or later in its list.
  bool Beyond(const Job& u) const {
    Job w;
    return Kept(w) && (u.d < w.d || (u.d == w.d && u.j > w.j));
  }
  // A helper's job succeeded; it is kept when it rules out more than the one kept before.
  // Only under the lock.
  void Solved(const Job& u) {
    Job w;
    if (Kept(w) && (w.d > u.d || (w.d == u.d && w.j <= u.j))) return;
    solved.store(std::uint64_t{u.epoch} << 32 | static_cast<std::uint64_t>(u.d) << 16 |
                     static_cast<std::uint64_t>(u.j),
                 std::memory_order_relaxed);
  }
  // The succeeded job kept, while its level's node is still on the search's path.
  bool Kept(Job& w) const {
    const std::uint64_t s = solved.load(std::memory_order_relaxed);
    if (s == 0) return false;
    w = Unpack(s);
    return epoch[w.d].load(std::memory_order_relaxed) == w.epoch;
  }
  static Job Unpack(std::uint64_t s) {
    return {static_cast<int>(s >> 16 & 0xFFFF), static_cast<std::uint32_t>(s >> 32),
            static_cast<int>(s & 0xFFFF)};
  }
};

// The helper threads of one fast search. Each takes from the plan the move the search is in or
// the next it has still to try, the deepest level first (the order in which the search will
// come to them), and searches the position it leads to with every level's moves last first
// (SearchReversed). When it fails, the table has it and the search skips it. Where the search
// is in the move, or comes to it first, the two work through the same position from opposite
// ends, each skipping what the other has found to fail, until the search has gone past the
// move. In the search's own order a helper that the search caught up with only walked ahead
// of it over the same moves (37-cell board, hole (5,7), two threads on two processors: 8.3 s
// against 6.2 s reversed; four on four: 5.1 s against 3.4 s).
template <int W>
class Helpers {
 public:
  Helpers(const WorkingBoard& start, FailureTable<W>& table, int count, int minPegs)
      : start_(start), table_(table), count_(count), minPegs_(minPegs) {}
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;
  // Also when the search ends by an exception (a Halt from a hook).
  ~Helpers();
  // Makes the helpers leave their jobs and waits for them to end: their nodes are then all
  // counted, also those of the jobs they were still in as the search ended.
  void Stop();

  Plan* plan() { return &plan_; }

  // The table is shared from now on, and the helpers start taking jobs.
  void Start();
  // Makes the helpers leave their jobs and wait, grows the table with them (each takes parts
  // of it), and lets them go on. Only the search's own thread calls it.
  void GrowTable();

  std::uint64_t Nodes() const { return nodes_.load(std::memory_order_relaxed); }

 private:
  class WhileOpen;

  bool Take(Plan::Job& job, WorkingBoard& pos);
  void Work();
  void GrowParts();

  const WorkingBoard start_;
  FailureTable<W>& table_;
  const int count_, minPegs_;
  Plan plan_;
  std::atomic<std::uint64_t> nodes_{0};
  std::atomic<int> waiting_{0};  // helpers that wait for the table to move
  // The growing of the table: whether it runs, its parts, the next part to take and the parts
  // done.
  std::atomic<bool> growing_{false};
  int parts_ = 1;
  std::atomic<int> nextPart_{0}, partsDone_{0};
  std::vector<std::thread> threads_;
};

extern template class Helpers<1>;
extern template class Helpers<2>;
extern template class Helpers<3>;
extern template class Helpers<4>;

}  // namespace solver
