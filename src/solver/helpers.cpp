#include "solver/helpers.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "solver/depth_first.h"
#include "solver/keys.h"

namespace solver {

// Polls, where the search polls for a cancel, whether the job is still open.
template <int W>
class Helpers<W>::WhileOpen : public Hooks {
 public:
  WhileOpen(const Plan& plan, const Plan::Job& u) : plan_(plan), u_(u) {}
  // The search's own progress is read only every 32nd poll: each read takes the line that
  // the search writes as it starts a move away from it.
  void TestToQuit(bool& q) override {
    if (plan_.stop.load(std::memory_order_relaxed) || plan_.pause.load(std::memory_order_relaxed))
      q = true;
    else if ((++polls_ & 31) == 0 && !plan_.Open(u_))
      q = true;
  }

 private:
  const Plan& plan_;
  const Plan::Job u_;
  unsigned polls_ = 0;
};

template <int W>
Helpers<W>::~Helpers() {
  Stop();
}

template <int W>
void Helpers<W>::Stop() {
  plan_.stop.store(true, std::memory_order_relaxed);
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

namespace {

// Where a new thread runs. The system puts it on the processor of the thread that made it and
// moves it away only after some milliseconds, so that on a short search a helper took half
// the search's own processor while the other stood idle (two threads on two processors: 0.99
// processors busy). A helper therefore first moves itself off the search's processor, and
// then lets the system place it anywhere again: it stays where it went, as long as the
// processor is free.
class Placement {
 public:
  Placement() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    CPU_ZERO(&all_);
    if (sched_getaffinity(0, sizeof all_, &all_) != 0) return;
    const int here = sched_getcpu();
    others_ = all_;
    if (here >= 0 && here < CPU_SETSIZE) CPU_CLR(here, &others_);
    usable_ = here >= 0 && CPU_COUNT(&others_) > 0;
#endif
  }
  // In the new thread: onto a processor other than the search's, then free again.
  void MoveAway() const {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (!usable_) return;
    sched_setaffinity(0, sizeof others_, &others_);
    sched_setaffinity(0, sizeof all_, &all_);
#endif
  }

 private:
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t all_, others_;
  bool usable_ = false;
#endif
};

}  // namespace

template <int W>
void Helpers<W>::Start() {
  table_.Share();
  const Placement placement;
  for (int k = 0; k < count_; ++k) {
    try {
      threads_.emplace_back([this, placement] {
        placement.MoveAway();
        Work();
      });
    } catch (const std::system_error&) {
      break;  // the system gives no more threads: the search goes on with fewer
    }
  }
}

// Growing a large table took a third of a second and more on one thread while the helpers
// stood idle: they take parts of it.
template <int W>
void Helpers<W>::GrowTable() {
  plan_.pause.store(true, std::memory_order_seq_cst);
  while (waiting_.load(std::memory_order_acquire) < static_cast<int>(threads_.size()))
    std::this_thread::yield();
  if (table_.BeginGrow()) {
    parts_ = 4 * (static_cast<int>(threads_.size()) + 1);
    nextPart_.store(0, std::memory_order_relaxed);
    partsDone_.store(0, std::memory_order_relaxed);
    growing_.store(true, std::memory_order_release);
    GrowParts();
    while (partsDone_.load(std::memory_order_acquire) < parts_) std::this_thread::yield();
    growing_.store(false, std::memory_order_relaxed);
    table_.EndGrow();
  }
  plan_.pause.store(false, std::memory_order_release);
  while (waiting_.load(std::memory_order_acquire) > 0) std::this_thread::yield();
}

// Takes parts of the growing table until none is left.
template <int W>
void Helpers<W>::GrowParts() {
  for (int k = nextPart_.fetch_add(1, std::memory_order_relaxed); k < parts_;
       k = nextPart_.fetch_add(1, std::memory_order_relaxed)) {
    table_.GrowPart(k, parts_);
    partsDone_.fetch_add(1, std::memory_order_release);
  }
}

// The next job, with its position; false when there is none.
template <int W>
bool Helpers<W>::Take(Plan::Job& job, WorkingBoard& pos) {
  std::lock_guard<std::mutex> hold(plan_.lock);
  for (int d = static_cast<int>(plan_.levels.size()) - 1; d >= 0; --d) {
    const Plan::LevelCopy& u = plan_.levels[static_cast<std::size_t>(d)];
    if (plan_.epoch[d].load(std::memory_order_relaxed) != u.epoch) continue;
    if (plan_.Beyond({d, u.epoch, 1})) break;             // this level and those above are no use
    if (start_.PocetZervin - d - 1 < minPegs_) continue;  // too small to be worth a thread
    // The move the search is in first, then those it has still to start: a helper that would
    // take only the later ones went, once the deeper levels had none left, to a later move of a
    // level far up, often past the line (37-cell board, hole (6,4), two threads on two
    // processors: two fifths of the helper's time in such a move in some runs).
    const int current = static_cast<int>(plan_.started[d].load(std::memory_order_relaxed));
    for (int j = std::max(current, 1); j <= static_cast<int>(u.moves.size()); ++j) {
      const Plan::Job cand{d, u.epoch, j};
      if (std::find(plan_.claimed.begin(), plan_.claimed.end(), cand) != plan_.claimed.end())
        continue;
      if (plan_.Beyond(cand)) break;
      // The copy is consistent by its epochs; every move is still checked before it is made,
      // so that a helper never searches anything but a position of the board.
      pos = start_;
      bool legal = true;
      for (int k = 0; k <= d && legal; ++k) {
        const TahRec& t = k < d ? plan_.path[static_cast<std::size_t>(k)]
                                : u.moves[static_cast<std::size_t>(j - 1)];
        legal = pos.At(t.kx, t.ky) == 2 &&
                pos.MuzuSkocit(t.kx, t.ky, WorkingBoard::ZjistiSmerTahu(t.ox, t.oy, t.kx, t.ky));
        if (legal) pos.MakeMove(t);
      }
      if (!legal) return false;
      pos.CountPegs();
      plan_.claimed.push_back(cand);
      job = cand;
      return true;
    }
  }
  return false;
}

// At its bound the table makes room for a new entry by pushing out the one of its bucket that
// saved least, and the helpers go on: when they stopped there, the search went on alone
// through the rest of the longest searches, which took longer (37-cell (5,7), four threads on
// four processors: median 5.84 s, against 5.36 s going on).
template <int W>
void Helpers<W>::Work() {
  while (!plan_.stop.load(std::memory_order_relaxed)) {
    if (plan_.pause.load(std::memory_order_acquire)) {
      waiting_.fetch_add(1, std::memory_order_acq_rel);
      while (plan_.pause.load(std::memory_order_acquire) &&
             !plan_.stop.load(std::memory_order_relaxed)) {
        if (growing_.load(std::memory_order_acquire)) GrowParts();
        std::this_thread::yield();
      }
      waiting_.fetch_sub(1, std::memory_order_acq_rel);
      continue;
    }
    Plan::Job job{};
    WorkingBoard pos;
    if (!Take(job, pos)) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    // A job that succeeds tells where the search's line lies: its node succeeds, so the
    // helpers go no more above it or past the move (37-cell board, holes (3,4) and (6,4), two
    // threads on two processors: 0.31 s against 0.28 s; four on four: 0.19 s against 0.18 s).
    bool solved = false;
    if (!table_.Contains(Keys<W>(pos).Canonical())) {
      WhileOpen hooks(plan_, job);
      const Result r = SearchReversed<W>(pos, table_, hooks);
      nodes_.fetch_add(r.nodes, std::memory_order_relaxed);
      solved = r.nalezl;
    }
    std::lock_guard<std::mutex> hold(plan_.lock);
    if (solved) plan_.Solved(job);
    plan_.claimed.erase(std::find(plan_.claimed.begin(), plan_.claimed.end(), job));
  }
}

template class Helpers<1>;
template class Helpers<2>;
template class Helpers<3>;
template class Helpers<4>;

int Options::DefaultHelpers() {
  // The processors this process may run on, which a container or taskset may narrow.
  int n = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
  return std::clamp(n - 1, 0, 15);
}

}  // namespace solver
