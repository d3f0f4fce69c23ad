// The depth-first search for a line to one peg, on an explicit stack of levels so that the
// 224 levels of a 15 x 15 board need no deep call stack.
//
// Each level does what one call of the recursive search does:
//   1. build its move list; 2. nalezl := false; 3. an empty list succeeds with one peg left;
//   4. while moves are left, nothing found and not cancelled: report progress, make the next
//      move, search from the new position, poll for a cancel (a cancel returns at once, taking
//      nothing back), blot the progress out, take the move back unless a line was found.
//
// The faster search walks the very same tree in the very same order and only leaves out
// work that cannot lead to a line:
//   - A table of positions from which the search has already failed. The search from a
//     position depends on nothing but the position, so it fails again, and the subtree is
//     skipped as if searched at once: the level blots its number and takes the move back as
//     after any failed move, but does not poll, since nothing was explored. Dead ends go
//     into the table too; at its memory bound new failures take the places of old ones.
//   - On boards up to 7 x 7 the move lists come from bit boards (bitboard.h), move for move the
//     lists of the working board, and the list's symmetries from the position's images.
//   - The table shares one entry among the images of a position under the symmetries of the
//     board's shape. That is sound because success from a position is the same for all its
//     images. By induction on the number of pegs: the lonely-peg and block cuts and the
//     legal moves are invariant under any symmetry of the shape; the mobility filter drops
//     only moves into positions with no move and at least two pegs, which fail; the symmetry
//     pruning drops a move only when, under a symmetry of the current position, its image
//     is a move still in the list, and the two resulting positions are images of each other
//     (a chain of such drops ends at a kept move, the symmetries composing). So the search
//     succeeds from a position exactly when some legal move leads to a position from which
//     it succeeds, when the position is not cut: a statement about the position alone that
//     holds for its images too. The ordering decides which line is found, never whether.
//   - A test of the start position's class by the two diagonal three-colourings (each jump
//     flips the parity of all three colour counts): when no hole of the board can hold the
//     last peg, no line exists in any search, and the answer is none at once.
//   - Helper threads, on searches that run long: each takes a move that the search has yet
//     to try on its current path, searches the position it leads to, and puts what fails
//     into the same table. Failure depends on the position alone, so their entries are as
//     sound as the search's own; the search keeps its order and only finds more of its
//     failing subtrees already known. Once shared, the table takes a compact form where the
//     keys allow, which holds four times as many positions.
#include <sched.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "solver/bitboard.h"
#include "solver/search.h"

namespace solver {

namespace {

// ---- Positions as bits over the board's holes, and their images. ----

// A position's key: one bit per hole, with the two top bits of the last word left free for
// the table's marks.
template <int W>
using Key = std::array<std::uint64_t, W>;

constexpr int KeyWords(int holes) {
  return (holes + 2 + 63) / 64;
}

template <int W>
bool Less(const Key<W>& a, const Key<W>& b) {
  for (int w = W - 1; w > 0; --w)
    if (a[w] != b[w]) return a[w] < b[w];
  return a[0] < b[0];
}

template <int W>
class Keys {
 public:
  explicit Keys(const WorkingBoard& p) {
    const int W_ = p.PoleSirka, H = p.PoleVyska;
    int holes = 0;
    for (int y = 1; y <= H; ++y)
      for (int x = 1; x <= W_; ++x) index_[y][x] = p.Po2[y][x] != 0 ? holes++ : -1;
    // The eight maps of a rectangle onto itself (the last four only when square); keep
    // those that map the board's shape onto itself.
    for (int g = 0; g < 8; ++g) {
      if (g >= 4 && W_ != H) break;
      bool shape = true;
      for (int y = 1; y <= H && shape; ++y)
        for (int x = 1; x <= W_ && shape; ++x) {
          int ix, iy;
          CellImage(g, W_, H, x, y, ix, iy);
          shape = (p.Po2[y][x] != 0) == (p.Po2[iy][ix] != 0);
        }
      if (!shape) continue;
      slot_[g] = n_;
      for (int y = 1; y <= H; ++y)
        for (int x = 1; x <= W_; ++x) {
          if (index_[y][x] < 0) continue;
          int ix, iy;
          CellImage(g, W_, H, x, y, ix, iy);
          const int b = index_[iy][ix];
          mask_[index_[y][x]][n_][static_cast<std::size_t>(b >> 6)] |= std::uint64_t{1} << (b & 63);
        }
      ++n_;
    }
    for (int y = 1; y <= H; ++y)
      for (int x = 1; x <= W_; ++x)
        if (p.Po2[y][x] == 1) Flip(x, y);
  }

  // The symmetries 1 to 5 of the move lists that the position has: those of the shape under
  // which the position is its own image.
  void Symetrie(TSym& sym) const {
    sym[0] = false;
    for (int k = 1; k <= 5; ++k) sym[k] = slot_[k] >= 0 && images_[slot_[k]] == images_[0];
  }

  // A move changes its three cells in every image.
  void Toggle(const TahRec& t) {
    const MoveBits m = BitsOf(t);
    for (int g = 0; g < n_; ++g) m.Change(g, images_[g]);
  }

  // The key that Canonical would give after move t, without making the move.
  Key<W> CanonicalAfter(const TahRec& t) const {
    const MoveBits m = BitsOf(t);
    Key<W> best{};
    for (int g = 0; g < n_; ++g) {
      Key<W> img = images_[g];
      m.Change(g, img);
      if (g == 0 || Less<W>(img, best)) best = img;
    }
    return best;
  }

  // The smallest of the position's images: the same for all of them.
  Key<W> Canonical() const {
    Key<W> best = images_[0];
    for (int g = 1; g < n_; ++g)
      if (Less<W>(images_[g], best)) best = images_[g];
    return best;
  }

 private:
  // The bits of a move's three cells in each image.
  struct MoveBits {
    const Key<W>*a, *b, *c;
    void Change(int g, Key<W>& img) const {
      for (int w = 0; w < W; ++w) img[w] ^= a[g][w] ^ b[g][w] ^ c[g][w];
    }
  };
  MoveBits BitsOf(const TahRec& t) const {
    return {mask_[Cell(t.ox, t.oy)], mask_[Cell((t.ox + t.kx) / 2, (t.oy + t.ky) / 2)],
            mask_[Cell(t.kx, t.ky)]};
  }
  int Cell(int x, int y) const { return index_[y][x]; }
  void Flip(int x, int y) {
    for (int g = 0; g < n_; ++g)
      for (int w = 0; w < W; ++w) images_[g][w] ^= mask_[Cell(x, y)][g][w];
  }

  int index_[kMaxSide + 1][kMaxSide + 1] = {};
  int slot_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // each map's place among the images
  int n_ = 0;                                       // maps kept
  std::array<Key<W>, 8> images_{};
  Key<W> mask_[kMaxSide * kMaxSide][8] = {};  // each hole's bit in each image
};

// ---- The table of failed positions: open addressing, full keys, bounded memory. ----

// Zeroed words for the table, on huge pages where the system gives them: the probes go all
// over the table, and small pages would cost an address-translation miss on most of them.
// The system hands the pages out zeroed as they are first touched.
class Words {
 public:
  Words() = default;
  explicit Words(std::size_t n) : n_(n) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const std::size_t bytes = (n * 8 + kHuge - 1) / kHuge * kHuge;
    mapped_ = bytes + kHuge;
    base_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base_ == MAP_FAILED) {
      base_ = nullptr;
      throw std::bad_alloc();
    }
    const auto at = (reinterpret_cast<std::uintptr_t>(base_) + kHuge - 1) / kHuge * kHuge;
    p_ = reinterpret_cast<std::uint64_t*>(at);
    madvise(p_, bytes, MADV_HUGEPAGE);
  }
  Words(Words&& o) noexcept { *this = std::move(o); }
  Words& operator=(Words&& o) noexcept {
    std::swap(base_, o.base_);
    std::swap(mapped_, o.mapped_);
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    return *this;
  }
  ~Words() {
    if (base_ != nullptr) munmap(base_, mapped_);
  }
  std::uint64_t* data() { return p_; }
  const std::uint64_t* data() const { return p_; }
  std::size_t size() const { return n_; }

 private:
  void* base_ = nullptr;
  std::size_t mapped_ = 0;
  std::uint64_t* p_ = nullptr;
  std::size_t n_ = 0;
};

// The compact form of the table for keys of at most 38 bits: 64-byte buckets of 32 two-byte
// slots. A bijective mix of the key names the bucket by its top bits and keeps the rest, plus
// one, in the slot, so that bucket and slot give back the whole key and no two positions
// share an entry. A lookup reads one cache line. A full bucket gives a slot to the new key;
// the entry it held is only searched again if met again. Slots are read and written whole, so
// threads share the table without locks.
class CompactTable {
 public:
  static constexpr int kSlots = 32;
  // Whether `holes`-bit keys fit with buckets for `bytes`.
  static bool Fits(int holes, std::size_t bytes) {
    const int rest = holes - BucketBits(bytes);
    return holes <= 38 && rest >= 0 && rest <= 15;
  }

  CompactTable(int holes, std::size_t bytes)
      : bits_(BucketBits(bytes)), rest_(holes - bits_), words_(Bytes(bytes) / 8) {
    mask_ = (std::uint64_t{1} << holes) - 1;
    shift_ = (holes + 1) / 2;
    base_ = reinterpret_cast<std::uint16_t*>(words_.data());
  }

  bool Contains(std::uint64_t key) const {
    const std::uint64_t m = Mix(key);
    return Holds(Bucket(m), Rest(m));
  }
  void Prefetch(std::uint64_t key) const { __builtin_prefetch(Bucket(Mix(key))); }
  void Insert(std::uint64_t key) {
    const std::uint64_t m = Mix(key);
    std::uint16_t* b = Bucket(m);
    const std::uint16_t r = Rest(m);
    if (Holds(b, r)) return;
    for (int k = 0; k < kSlots; ++k) {
      std::atomic_ref<std::uint16_t> slot(b[k]);
      std::uint16_t v = slot.load(std::memory_order_relaxed);
      if (v == r) return;
      if (v == 0) {
        if (slot.compare_exchange_strong(v, r, std::memory_order_relaxed)) return;
        if (v == r) return;
      }
    }
    // Full: the slot picked by the key's next bits.
    std::atomic_ref<std::uint16_t>(b[(m >> 32 ^ key) % kSlots]).store(r, std::memory_order_relaxed);
  }
  std::size_t Bytes() const { return words_.size() * 8; }
  char* Data() { return reinterpret_cast<char*>(words_.data()); }

 private:
  static int BucketBits(std::size_t bytes) {
    int b = 0;
    while ((std::size_t{64} << (b + 1)) <= bytes) ++b;
    return b;
  }
  static std::size_t Bytes(std::size_t bytes) { return std::size_t{64} << BucketBits(bytes); }
  // Some slot of the bucket holds r: four slots a word, each compared at once.
  static bool Holds(const std::uint16_t* b, std::uint16_t r) {
    constexpr std::uint64_t kLow = 0x0001000100010001ull, kHigh = 0x8000800080008000ull;
    const std::uint64_t spread = r * kLow;
    const auto* words = reinterpret_cast<const std::uint64_t*>(b);
    std::uint64_t any = 0;
    for (int w = 0; w < kSlots / 4; ++w) {
      const std::uint64_t x = std::atomic_ref<std::uint64_t>(const_cast<std::uint64_t&>(words[w]))
                                  .load(std::memory_order_relaxed) ^
                              spread;
      any |= (x - kLow) & ~x & kHigh;  // a slot of x is zero
    }
    return any != 0;
  }
  // Odd multipliers and a xor-shift by half the width: each step has an inverse.
  std::uint64_t Mix(std::uint64_t x) const {
    x = (x * 0x9E3779B97F4A7C15ull) & mask_;
    x ^= x >> shift_;
    x = (x * 0xD6E8FEB86659FD93ull) & mask_;
    x ^= x >> shift_;
    return x;
  }
  std::uint16_t* Bucket(std::uint64_t m) const { return base_ + (m >> rest_) * kSlots; }
  std::uint16_t Rest(std::uint64_t m) const {
    return static_cast<std::uint16_t>((m & ((std::uint64_t{1} << rest_) - 1)) + 1);
  }

  int bits_, rest_;
  std::uint64_t mask_ = 0;
  int shift_ = 1;
  Words words_;
  std::uint16_t* base_ = nullptr;
};

// Once shared, several searches read and add to the table at the same time: a slot is
// claimed by its last word, which is written last and carries the mark kDone; while the
// other words go in it reads kWriting. Until then the table grows fourfold at a time; shared, it
// has its full size (or its compact form) and no longer moves.
template <int W>
class FailureTable {
 public:
  static constexpr std::uint64_t kDone = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kWriting = std::uint64_t{1} << 62;

  FailureTable(int holes, std::size_t maxBytes) : holes_(holes), maxBytes_(maxBytes) {
    Resize(std::size_t{1} << 14);
  }

  bool Contains(const Key<W>& key) const {
    if (compact_) return compact_->Contains(key[0]);
    const std::uint64_t last = key[W - 1] | kDone;
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      const std::uint64_t v = Last(i);
      if (v == 0) return false;
      if (v == last && Rest(i, key)) return true;
    }
  }

  // Asks for the key's first slot ahead of its lookup.
  void Prefetch(const Key<W>& key) const {
    if (compact_)
      compact_->Prefetch(key[0]);
    else
      __builtin_prefetch(Slot(Hash(key) & mask_));
  }

  void Insert(const Key<W>& key) {
    if (compact_) {
      compact_->Insert(key[0]);
      return;
    }
    const std::size_t n = count_.load(std::memory_order_relaxed);
    if (n * 4 >= capacity() * 3) {
      Replace(key);
      return;
    }
    if (!shared_ && n * 2 >= capacity() && capacity() < MaxCapacity())
      Resize(std::min(capacity() * 4, MaxCapacity()));
    const std::uint64_t last = key[W - 1] | kDone;
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      std::atomic_ref<std::uint64_t> end(Slot(i)[W - 1]);
      std::uint64_t v = end.load(std::memory_order_acquire);
      if (v == 0) {
        if (end.compare_exchange_strong(v, W == 1 ? last : kWriting, std::memory_order_acq_rel,
                                        std::memory_order_acquire)) {
          if constexpr (W > 1) {
            for (int w = 0; w < W - 1; ++w)
              std::atomic_ref<std::uint64_t>(Slot(i)[w]).store(key[w], std::memory_order_relaxed);
            end.store(last, std::memory_order_release);
          }
          Count();
          return;
        }
      }
      while (v == kWriting) v = end.load(std::memory_order_acquire);
      if (v == last && Rest(i, key)) return;
    }
  }

  // At its bound: new entries only take the place of others.
  bool Full() const {
    return !compact_ && count_.load(std::memory_order_relaxed) * 4 >= capacity() * 3;
  }

  // Before other threads share the table: the storage it will have then, of the full size,
  // which those threads fault in while the search goes on (zeroing hundreds of megabytes
  // page by page is the slow part).
  void Prepare() {
    if (W == 1 && CompactTable::Fits(holes_, maxBytes_))
      nextCompact_ = std::make_unique<CompactTable>(holes_, maxBytes_);
    else if (capacity() < MaxCapacity())
      nextWide_ = Words(MaxCapacity() * W);
  }
  // Part k of n of the prepared storage.
  void Prefault(int k, int n) {
    char* p = nextCompact_ ? nextCompact_->Data() : reinterpret_cast<char*>(nextWide_.data());
    const std::size_t bytes = nextCompact_ ? nextCompact_->Bytes() : nextWide_.size() * 8;
    if (p == nullptr) return;
    const std::size_t part = (bytes / static_cast<std::size_t>(n) + 4095) / 4096 * 4096;
    const std::size_t end = std::min(bytes, part * static_cast<std::size_t>(k + 1));
    for (std::size_t at = part * static_cast<std::size_t>(k); at < end; at += 4096)
      std::atomic_ref<char>(p[at]).store(0, std::memory_order_relaxed);
  }
  // From now on other threads read and write the table: it moves into the prepared storage.
  void Share() {
    if (nextCompact_) {
      compact_ = std::move(nextCompact_);
      for (std::size_t i = 0; i < capacity(); ++i)
        if (slots_[i * W + W - 1] != 0) compact_->Insert(slots_[i * W] & ~kDone);
      peak_ = std::max(peak_, words_.size() * 8 + compact_->Bytes());
      words_ = Words();
    } else if (nextWide_.size() != 0) {
      Rehash(std::move(nextWide_));
    }
    shared_ = true;
  }

  std::size_t PeakBytes() const { return peak_; }

 private:
  std::size_t capacity() const { return mask_ + 1; }
  // The most slots within the bound, a power of two (the first table is always allowed).
  std::size_t MaxCapacity() const {
    std::size_t cap = capacity();
    while (cap * 2 * W * 8 <= maxBytes_) cap *= 2;
    return cap;
  }
  std::uint64_t* Slot(std::size_t i) const { return slots_ + i * W; }
  // The table is full at its bound: a one-word key takes the place of the entry with the
  // fewest pegs (the smallest search saved) among the first slots of its probe sequence; the
  // newest failures are the ones the search is most likely to meet again. Lookups stay sound:
  // every entry is still the whole key of a failed position on its own probe sequence, and a
  // forgotten one is only searched again. Longer keys could be read half written, so they are
  // dropped.
  void Replace(const Key<W>& key) {
    if constexpr (W == 1) {
      constexpr int kProbes = 8;
      const std::uint64_t last = key[0] | kDone;
      std::size_t victim = 0;
      int fewest = 1 << 30;
      std::uint64_t seen = 0;
      std::size_t i = Hash(key) & mask_;
      for (int k = 0; k < kProbes; ++k, i = (i + 1) & mask_) {
        const std::uint64_t v = Last(i);
        if (v == last || v == 0) return;  // there already, or beyond the key's sequence
        const int p = std::popcount(v & ~kDone);
        if (p < fewest) {
          fewest = p;
          victim = i;
          seen = v;
        }
      }
      std::atomic_ref<std::uint64_t>(Slot(victim)[0])
          .compare_exchange_strong(seen, last, std::memory_order_acq_rel);
    } else {
      (void)key;
    }
  }
  // A slot's last word, waiting out a claim still being written.
  std::uint64_t Last(std::size_t i) const {
    std::atomic_ref<std::uint64_t> end(Slot(i)[W - 1]);
    std::uint64_t v = end.load(std::memory_order_acquire);
    while (v == kWriting) v = end.load(std::memory_order_acquire);
    return v;
  }
  bool Rest(std::size_t i, const Key<W>& key) const {
    for (int w = 0; w < W - 1; ++w)
      if (std::atomic_ref<std::uint64_t>(Slot(i)[w]).load(std::memory_order_relaxed) != key[w])
        return false;
    return true;
  }
  static std::size_t Hash(const Key<W>& k) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int w = 0; w < W; ++w) {
      h ^= k[w];
      h *= 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    h *= 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  // Only while no other thread uses the table.
  void Resize(std::size_t cap) { Rehash(Words(cap * W)); }
  void Rehash(Words next) {
    Words old = std::move(words_);
    const std::size_t oldCap = old.size() / W;
    const std::size_t cap = next.size() / W;
    words_ = std::move(next);
    slots_ = words_.data();
    peak_ = std::max(peak_, (old.size() + words_.size()) * 8);
    mask_ = cap - 1;
    count_.store(0, std::memory_order_relaxed);
    for (std::size_t i = 0; i < oldCap; ++i) {
      const std::uint64_t* s = old.data() + i * W;
      if (s[W - 1] == 0) continue;
      Key<W> key;
      std::copy(s, s + W, key.begin());
      key[W - 1] &= ~kDone;
      Insert(key);
    }
  }

  int holes_;
  std::size_t maxBytes_;
  std::unique_ptr<CompactTable> compact_, nextCompact_;
  Words words_, nextWide_;
  std::uint64_t* slots_ = nullptr;
  std::size_t mask_ = 0, peak_ = 0;
  bool shared_ = false;
  // The entries, on a cache line of their own: the line above is read on every lookup. Each
  // thread adds its own entries in batches, once shared, so that they do not fight over it.
  alignas(64) std::atomic<std::size_t> count_{0};
  static thread_local std::size_t pending_;
  void Count() {
    if (!shared_) {
      count_.store(count_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    } else if (++pending_ == 256) {
      count_.fetch_add(pending_, std::memory_order_relaxed);
      pending_ = 0;
    }
  }
};

template <int W>
thread_local std::size_t FailureTable<W>::pending_ = 0;

template <int W>
struct Level {
  TTahy SeznamTahu;
  Word PocetTahu = 0;
  int i = 0;                 // moves of the list started (a byte would wrap past 255 moves)
  std::vector<Key<W>> keys;  // the table keys of the positions after each move
};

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
  std::atomic<bool> stop{false};

  std::mutex lock;
  std::vector<TahRec> path;       // the moves from the start to the deepest level copied
  std::vector<LevelCopy> levels;  // the levels on the path
  std::vector<Job> claimed;       // the jobs helpers are working on

  // The job is still ahead of the search: its level is the same node, and the search has not
  // started that move yet.
  bool Ahead(const Job& u) const {
    return epoch[u.d].load(std::memory_order_relaxed) == u.epoch &&
           started[u.d].load(std::memory_order_relaxed) < static_cast<std::uint32_t>(u.j);
  }
};

template <int W>
class Helpers;

// One depth-first search from a start: the plain one without a table, the fast one with.
template <int W>
class Search {
 public:
  Search(const WorkingBoard& start, FailureTable<W>* table) : s_(start), table_(table) {
    if (table_ != nullptr) {
      keys_.emplace(start);
      if (BitBoard::Fits(start)) bitboard_.emplace(start);
    }
  }

  // Starts the helpers when the search enters its node number `after`; from then on the
  // search keeps their plan up to date.
  void StartHelpersAfter(std::uint64_t after, Helpers<W>* helpers) {
    startAfter_ = after;
    helpers_ = helpers;
  }

  Result Run(Hooks& hooks, std::uint64_t nodeLimit);

 private:
  bool Enter(std::size_t d);
  void TakeBack(const TahRec& t);
  void Publish(std::size_t d);
  Level<W>& LevelAt(std::size_t d) {
    while (levels_.size() <= d) levels_.push_back(std::make_unique<Level<W>>());
    return *levels_[d];
  }

  WorkingBoard s_;
  FailureTable<W>* table_;
  std::optional<Keys<W>> keys_;
  std::optional<BitBoard> bitboard_;
  std::uint64_t startAfter_ = 0;
  Helpers<W>* helpers_ = nullptr;
  Plan* plan_ = nullptr;  // the helpers' plan, once they run

  // One level per peg at most, and one more for the position after the last move.
  std::vector<std::unique_ptr<Level<W>>> levels_;
  std::vector<TahRec> Tahy_;
  bool nalezl_ = false;
  std::uint64_t nodes_ = 0;
};

// Steps 1 to 3 of the level at depth d; true when it has moves to try.
template <int W>
bool Search<W>::Enter(std::size_t d) {
  Level<W>& L = LevelAt(d);
  if (++nodes_ == startAfter_ && helpers_ != nullptr) {
    helpers_->Start();
    plan_ = helpers_->plan();
    // The levels above were entered before the plan: their moves started so far.
    for (std::size_t k = 0; k < d; ++k)
      plan_->started[k].store(static_cast<std::uint32_t>(levels_[k]->i), std::memory_order_relaxed);
  }
  if (bitboard_) {
    TSym sym;
    keys_->Symetrie(sym);
    bitboard_->ZjistiTahy(s_, L.SeznamTahu, L.PocetTahu, &sym);
  } else {
    s_.ZjistiTahy(L.SeznamTahu, L.PocetTahu);
  }
  nalezl_ = false;
  if (L.PocetTahu == 0) {
    nalezl_ = s_.PocetZervin == 1;
    if (!nalezl_ && table_ && s_.PocetZervin > 0) table_->Insert(keys_->Canonical());
    return false;
  }
  L.i = 0;
  if (table_) {
    // The keys of all the positions the list leads to, and their table slots asked for at
    // once: the lookups then find them in the cache, and a position that failed before is
    // skipped without making its move.
    L.keys.resize(L.PocetTahu + 1u);
    for (Word m = 1; m <= L.PocetTahu; ++m) {
      L.keys[m] = keys_->CanonicalAfter(L.SeznamTahu[m]);
      table_->Prefetch(L.keys[m]);
    }
  }
  if (plan_ != nullptr) {
    plan_->started[d].store(0, std::memory_order_relaxed);
    plan_->epoch[d].store(plan_->epoch[d].load(std::memory_order_relaxed) + 1,
                          std::memory_order_relaxed);
    if ((nodes_ & 63) == 0) Publish(d);
  }
  return true;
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

template <int W>
void Search<W>::TakeBack(const TahRec& t) {
  ++s_.PocetZervin;
  Tahy_.pop_back();
  s_.UndoMove(t);
  if (keys_) keys_->Toggle(t);
  if (bitboard_) bitboard_->Toggle(t);
}

template <int W>
Result Search<W>::Run(Hooks& hooks, std::uint64_t nodeLimit) {
  Result r;
  bool quit = false;
  if (Enter(0)) {
    std::size_t d = 0;
    for (;;) {
      Level<W>& L = *levels_[d];
      if (L.i < L.PocetTahu && !nalezl_ && !quit) {
        if (s_.PocetZervin >= 9) hooks.VnorujiSeDal(static_cast<Word>(L.PocetTahu - L.i));
        const TahRec t = L.SeznamTahu[++L.i];
        if (plan_ != nullptr)
          plan_->started[d].store(static_cast<std::uint32_t>(L.i), std::memory_order_relaxed);
        const bool limit = nodeLimit != 0 && nodes_ >= nodeLimit;
        if (!limit && table_ && table_->Contains(L.keys[static_cast<std::size_t>(L.i)])) {
          // Failed before: searched at once, as if the move had been made and taken back.
          // Nothing was explored, so there is nothing to poll for; the level goes on as
          // after any failed move.
          if (s_.PocetZervin - 1 >= 8) hooks.Prepis();
          continue;
        }
        s_.MakeMove(t);
        Tahy_.push_back(t);
        --s_.PocetZervin;
        if (keys_) keys_->Toggle(t);
        if (bitboard_) bitboard_->Toggle(t);
        if (limit) {
          r.limit = quit = true;  // not entered: stops as a cancel does
        } else if (Enter(d + 1)) {
          ++d;
          continue;
        }
      } else {
        // The level returns. A level that found nothing and was not cancelled has failed.
        if (table_ && !nalezl_ && !quit) table_->Insert(keys_->Canonical());
        if (d == 0) break;
        --d;
      }
      // Back at level d after its current move's search: steps 6 to 8.
      hooks.TestToQuit(quit);
      if (quit) {
        // Every level returns at once, each polling once more as its search call ends.
        while (d > 0) {
          --d;
          hooks.TestToQuit(quit);
        }
        break;
      }
      if (s_.PocetZervin >= 8) hooks.Prepis();
      if (!nalezl_) TakeBack(levels_[d]->SeznamTahu[levels_[d]->i]);
    }
  }
  r.nalezl = nalezl_;
  r.quit = quit;
  if (nalezl_) r.Tahy = Tahy_;
  r.nodes = nodes_;
  return r;
}

// The helper threads of one fast search. Each takes from the plan the next move the search
// has still to try, the deepest level first (the order in which the search will come to
// them), and searches the position it leads to as the search would. When it fails, the
// table has it and the search skips it; when the search comes to the move first, the helper
// leaves it, and what it found so far saves the search that much.
template <int W>
class Helpers {
 public:
  Helpers(const WorkingBoard& start, FailureTable<W>& table, int count, int minPegs)
      : start_(start), table_(table), count_(count), minPegs_(minPegs) {}
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;
  // Also when the search ends by an exception (a Halt from a hook).
  ~Helpers() {
    plan_.stop.store(true, std::memory_order_relaxed);
    for (std::thread& t : threads_) t.join();
  }

  Plan* plan() { return &plan_; }

  // The helpers first fault in the table's shared storage, each a part, while the search
  // waits; then the table moves there and they start taking jobs.
  void Start() {
    table_.Prepare();
    for (int k = 0; k < count_; ++k) {
      try {
        threads_.emplace_back([this, k] {
          table_.Prefault(k, count_);
          faulted_.fetch_add(1, std::memory_order_release);
          Work();
        });
      } catch (const std::system_error&) {
        break;  // the system gives no more threads: the search goes on with fewer
      }
    }
    for (int k = static_cast<int>(threads_.size()); k < count_; ++k) table_.Prefault(k, count_);
    while (faulted_.load(std::memory_order_acquire) < static_cast<int>(threads_.size()))
      std::this_thread::yield();
    table_.Share();
    shared_.store(true, std::memory_order_release);
  }

  std::uint64_t Nodes() const { return nodes_.load(std::memory_order_relaxed); }

 private:
  // Polls, where the search polls for a cancel, whether the job is still worth doing.
  class WhileAhead : public Hooks {
   public:
    WhileAhead(const FailureTable<W>& table, const Plan& plan, const Plan::Job& u)
        : table_(table), plan_(plan), u_(u) {}
    void TestToQuit(bool& q) override {
      if (plan_.stop.load(std::memory_order_relaxed) || !plan_.Ahead(u_) || table_.Full()) q = true;
    }

   private:
    const FailureTable<W>& table_;
    const Plan& plan_;
    const Plan::Job u_;
  };

  // The next job, with its position; false when there is none.
  bool Take(Plan::Job& job, WorkingBoard& pos) {
    std::lock_guard<std::mutex> hold(plan_.lock);
    for (int d = static_cast<int>(plan_.levels.size()) - 1; d >= 0; --d) {
      const Plan::LevelCopy& u = plan_.levels[static_cast<std::size_t>(d)];
      if (plan_.epoch[d].load(std::memory_order_relaxed) != u.epoch) continue;
      if (start_.PocetZervin - d - 1 < minPegs_) continue;  // too small to be worth a thread
      const int first = static_cast<int>(plan_.started[d].load(std::memory_order_relaxed)) + 1;
      for (int j = std::max(first, 1); j <= static_cast<int>(u.moves.size()); ++j) {
        const Plan::Job cand{d, u.epoch, j};
        if (std::find(plan_.claimed.begin(), plan_.claimed.end(), cand) != plan_.claimed.end())
          continue;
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

  // Once the table is full, what helpers add would only push out what the search needs.
  void Work() {
    while (!shared_.load(std::memory_order_acquire)) {
      if (plan_.stop.load(std::memory_order_relaxed)) return;
      std::this_thread::yield();
    }
    while (!plan_.stop.load(std::memory_order_relaxed) && !table_.Full()) {
      Plan::Job job{};
      WorkingBoard pos;
      if (!Take(job, pos)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      if (!table_.Contains(Keys<W>(pos).Canonical())) {
        WhileAhead hooks(table_, plan_, job);
        nodes_.fetch_add(Search<W>(pos, &table_).Run(hooks, 0).nodes, std::memory_order_relaxed);
      }
      std::lock_guard<std::mutex> hold(plan_.lock);
      plan_.claimed.erase(std::find(plan_.claimed.begin(), plan_.claimed.end(), job));
    }
  }

  const WorkingBoard start_;
  FailureTable<W>& table_;
  const int count_, minPegs_;
  Plan plan_;
  std::atomic<std::uint64_t> nodes_{0};
  std::atomic<int> faulted_{0};
  std::atomic<bool> shared_{false};  // the table has moved: helpers may use it
  std::vector<std::thread> threads_;
};

template <int W>
Result SearchFast(const WorkingBoard& start, int holes, Hooks& hooks, const Options& options) {
  FailureTable<W> table(holes, options.tableBytes);
  // A table of longer keys cannot make room once full (an entry rewritten in place could be
  // read half written), and helpers would soon fill it: they help where a key is one word.
  const int count = W == 1 ? options.helpers : 0;
  Helpers<W> helpers(start, table, count, options.helperMinPegs);
  Search<W> h(start, &table);
  if (count > 0) h.StartHelpersAfter(options.helpersAfter, &helpers);
  Result r = h.Run(hooks, options.nodeLimit);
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

int Options::DefaultHelpers() {
  // The processors this process may run on, which a container or taskset may narrow.
  int n = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
  return std::clamp(n - 1, 0, 15);
}

Result NajdiReseni(const WorkingBoard& start, Hooks& hooks, const Options& options) {
  if (!options.fast) return Search<1>(start, nullptr).Run(hooks, options.nodeLimit);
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
