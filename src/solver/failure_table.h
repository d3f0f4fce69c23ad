// The table of failed positions: one-word keys in the compact table (compact_table.h), longer
// ones by open addressing with full keys; both in bounded memory, grown with the search.
//
// The search from a position depends on nothing but the position, so a position from which
// the search has failed fails again, and its subtree can be skipped. Dead ends go into the
// table too; at its memory bound new failures take the places of old ones.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "solver/compact_table.h"
#include "solver/endgame.h"
#include "solver/keys.h"
#include "solver/word_memory.h"

namespace solver {

// The table starts small (256 KiB) and grows fourfold (twice where four times would not fit)
// once three quarters of its slots are taken, as long as it fits in the bound (NextBits).
// Once shared (one-word keys only: helper threads), several searches read and add to it at
// the same time; it grows only when the search that owns it has made the others wait
// (WantsToGrow, Grow).
template <int W>
class FailureTable;

template <>
class FailureTable<1> {
  // f applied to the table in use, of four-byte slots or of eight-byte ones (first in the
  // class: the functions below deduce their results from it).
  template <typename F>
  decltype(auto) Use(F&& f) const {
    return narrow_ ? f(std::as_const(*n_)) : f(std::as_const(*w_));
  }
  template <typename F>
  decltype(auto) Use(F&& f) {
    return narrow_ ? f(*n_) : f(*w_);
  }

 public:
  FailureTable(int holes, std::size_t maxBytes)
      : holes_(std::max(holes, 2)), maxBytes_(maxBytes), mix_(holes_) {
    const int bits = std::min(kFirstBits, holes_ - 1);
    narrow_ = CompactTable<std::uint32_t>::Fits(holes_, bits);
    if (narrow_)
      n_ = std::make_unique<CompactTable<std::uint32_t>>(holes_, bits, maxBytes_);
    else
      w_ = std::make_unique<CompactTable<std::uint64_t>>(holes_, bits, maxBytes_);
    peak_ = Bytes();
  }

  bool Contains(const Key<1>& key) const { return ContainsFiled(Filed(key)); }
  // A failed position whose search took `work` nodes.
  void Insert(const Key<1>& key, std::uint64_t work) { InsertFiled(Filed(key), work); }

  // A key as the table files it, its mix: made once, it serves the position's prefetch,
  // lookup and insert.
  Key<1> Filed(const Key<1>& key) const { return {mix_(key[0])}; }
  bool ContainsFiled(const Key<1>& f) const {
    return Use([&](const auto& t) { return t.ContainsMixed(f[0], shared_); });
  }
  // Asks for the bucket ahead of its lookup.
  void PrefetchFiled(const Key<1>& f) const {
    Use([&](const auto& t) { t.PrefetchMixed(f[0]); });
  }
  // What the prefetches of a node's moves read, copied once: the move list is written by
  // bytes, which may alias anything, so that read through the table they were read anew for
  // every key, a chain of loads ahead of each prefetch (37-cell board, one thread: 1 to 3 %).
  class Ahead {
   public:
    Key<1> Filed(const Key<1>& key) const { return {mix_(key[0])}; }
    void PrefetchFiled(const Key<1>& f) const { PrefetchLine(first_ + (f[0] & mask_) * 64); }

   private:
    friend class FailureTable<1>;
    Ahead(KeyMix mix, const void* first, int bits)
        : mix_(mix),
          first_(static_cast<const unsigned char*>(first)),
          mask_((std::uint64_t{1} << bits) - 1) {}
    KeyMix mix_;
    const unsigned char* first_;  // the first bucket, of 64 bytes like every other
    std::uint64_t mask_;
  };
  Ahead Snapshot() const {
    return Ahead(mix_, Use([](const auto& t) { return t.FirstBucket(); }), Bits());
  }
  // Asks for the bucket ahead of an insert, where other threads share the table: a bucket
  // that one of them read waits to be given up before a write to it.
  void PrefetchForInsertFiled(const Key<1>& f) const {
    if (shared_) Use([&](const auto& t) { t.PrefetchMixedForWrite(f[0]); });
  }
  void InsertFiled(const Key<1>& f, std::uint64_t work) {
    if (!shared_ && WantsToGrow()) Grow();
    if (Use([&](auto& t) { return t.InsertMixed(f[0], work, shared_); })) Count();
  }

  // At its bound: new entries only take the place of others.
  bool Full() const { return Loaded() && NextBits() < 0; }
  // Three quarters taken, and room to grow.
  bool WantsToGrow() const { return Loaded() && NextBits() >= 0; }
  // Only while no other thread uses the table.
  void Grow() {
    if (!BeginGrow()) return;
    GrowPart(0, 1);
    EndGrow();
  }
  // Growing in steps, for threads that share the work while no thread searches: the larger
  // table (false when the bound leaves no room for it), then each part k of n of the old
  // buckets split into it, by any threads, and once every part is done, the larger table in
  // use. Every entry is kept.
  bool BeginGrow() {
    const int bits = NextBits();
    if (bits < 0) return false;
    const std::size_t before = Bytes();
    if (!Use([bits](auto& t) { return t.BeginGrow(bits); })) {
      maxBytes_ = before;  // no room for a copy: the table stays as it is, at its bound
      return false;
    }
    peak_ = std::max(peak_, Bytes() + (Words::kGrowsInPlace ? 0 : before));
    return true;
  }
  void GrowPart(int k, int n) {
    Use([k, n](auto& t) { t.GrowPart(k, n); });
  }
  void EndGrow() {
    Use([](auto& t) { t.EndGrow(); });
  }
  // From now on other threads read and write the table.
  void Share() { shared_ = true; }

  // The positions of few pegs from which the search succeeds (endgame.h): one of up to the
  // filter's MaxPegs pegs that it does not hold has failed. Only for the search as written.
  void UseEndgame(const EndgameFilter& f) { endgame_ = f; }
  const EndgameFilter* Endgame() const { return endgame_ ? &*endgame_ : nullptr; }

  std::size_t PeakBytes() const { return peak_; }
  std::size_t Bytes() const {
    return Use([](const auto& t) { return t.Bytes(); });
  }

 private:
  static constexpr int kFirstBits = 12;  // 4096 buckets of 64 bytes
  int Bits() const {
    return Use([](const auto& t) { return t.BucketBits(); });
  }
  std::size_t Capacity() const {
    return Use([](const auto& t) { return t.Capacity(); });
  }
  bool Loaded() const { return count_.load(std::memory_order_relaxed) * 4 >= Capacity() * 3; }
  // The bucket bits of the next size within the bound, or -1. In place the old table is part
  // of the new one, which stays below the bound (a table of the whole bound would leave none
  // of it to the rest of the search); copied, old and new fit in the bound together. Either
  // way a bound of 512 MiB ends at a table of 256 MiB.
  int NextBits() const {
    const std::size_t room = Use([](const auto& t) { return t.RoomBytes(); });
    for (int step : {2, 1}) {
      const int bits = Bits() + step;
      if (bits >= holes_) continue;
      const std::size_t next = std::size_t{64} << bits;
      if (Words::kGrowsInPlace ? next < maxBytes_ && next <= room : Bytes() + next <= maxBytes_)
        return bits;
    }
    return -1;
  }

  int holes_;
  std::size_t maxBytes_;
  KeyMix mix_;
  std::optional<EndgameFilter> endgame_;
  bool narrow_ = true;
  std::unique_ptr<CompactTable<std::uint32_t>> n_;
  std::unique_ptr<CompactTable<std::uint64_t>> w_;
  std::size_t peak_ = 0;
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

inline thread_local std::size_t FailureTable<1>::pending_ = 0;

// Longer keys, for boards of more than 62 holes, which only the search's own thread uses;
// by open addressing, grown once half its slots are taken.
template <int W>
class FailureTable {
 public:
  static constexpr std::uint64_t kDone = std::uint64_t{1} << 63;

  FailureTable(int /*holes*/, std::size_t maxBytes) : maxBytes_(maxBytes) {
    if (!Resize(std::size_t{1} << 12)) throw std::bad_alloc();
  }

  bool Contains(const Key<W>& key) const {
    const std::uint64_t last = key[W - 1] | kDone;
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      const std::uint64_t* s = Slot(i);
      if (s[W - 1] == 0) return false;
      if (s[W - 1] == last && std::equal(s, s + W - 1, key.begin())) return true;
    }
  }

  // Keys are filed as they are; the lookup, the prefetch of the key's first slot and the
  // insert by their filed keys.
  Key<W> Filed(const Key<W>& key) const { return key; }
  const EndgameFilter* Endgame() const { return nullptr; }  // only for keys of one word
  bool ContainsFiled(const Key<W>& key) const { return Contains(key); }
  void PrefetchFiled(const Key<W>& key) const { PrefetchLine(Slot(Hash(key) & mask_)); }
  void PrefetchForInsertFiled(const Key<W>& /*key*/) const {}  // never shared
  // The same calls as FailureTable<1>::Ahead's, straight to the table.
  class Ahead {
   public:
    explicit Ahead(const FailureTable& t) : t_(t) {}
    Key<W> Filed(const Key<W>& key) const { return t_.Filed(key); }
    void PrefetchFiled(const Key<W>& f) const { t_.PrefetchFiled(f); }

   private:
    const FailureTable& t_;
  };
  Ahead Snapshot() const { return Ahead(*this); }
  void InsertFiled(const Key<W>& key, std::uint64_t work) { Insert(key, work); }

  // At its bound, three quarters full, new failures are not kept: an entry rewritten in
  // place would leave other keys' probe sequences broken.
  void Insert(const Key<W>& key, std::uint64_t /*work*/) {
    if (Full()) return;
    if (count_ * 2 >= capacity()) {
      const std::size_t next = NextCapacity();
      if (next != 0 && !Resize(next))
        maxBytes_ = 0;  // no room for a larger table: this one fills to its three quarters
    }
    const std::uint64_t last = key[W - 1] | kDone;
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      std::uint64_t* s = Slot(i);
      if (s[W - 1] == 0) {
        std::copy(key.begin(), key.end() - 1, s);
        s[W - 1] = last;
        ++count_;
        return;
      }
      if (s[W - 1] == last && std::equal(s, s + W - 1, key.begin())) return;
    }
  }

  bool Full() const { return count_ * 4 >= capacity() * 3; }
  bool WantsToGrow() const { return false; }
  void Grow() {}
  bool BeginGrow() { return false; }
  void GrowPart(int, int) {}
  void EndGrow() {}
  void Share() {}
  std::size_t PeakBytes() const { return peak_; }

 private:
  std::size_t capacity() const { return mask_ + 1; }
  // Four or two times the slots, where the old and the new table fit in the bound together;
  // 0 where neither does.
  std::size_t NextCapacity() const {
    for (std::size_t f : {4, 2})
      if ((capacity() + capacity() * f) * W * 8 <= maxBytes_) return capacity() * f;
    return 0;
  }
  std::uint64_t* Slot(std::size_t i) const { return slots_ + i * W; }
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
  // The new words come first: when the system has no room for them, the table stays whole
  // (false).
  bool Resize(std::size_t cap) {
    Words fresh;
    if (!fresh.Take(cap * W, cap * W)) return false;
    Words old = std::move(words_);
    const std::size_t oldCap = old.size() / W;
    words_ = std::move(fresh);
    slots_ = words_.data();
    peak_ = std::max(peak_, (old.size() + words_.size()) * 8);
    mask_ = cap - 1;
    count_ = 0;
    for (std::size_t i = 0; i < oldCap; ++i) {
      const std::uint64_t* s = old.data() + i * W;
      if (s[W - 1] == 0) continue;
      Key<W> key;
      std::copy(s, s + W, key.begin());
      key[W - 1] &= ~kDone;
      Insert(key, 0);
    }
    return true;
  }

  std::size_t maxBytes_;
  Words words_;
  std::uint64_t* slots_ = nullptr;
  std::size_t mask_ = 0, count_ = 0, peak_ = 0;
};

}  // namespace solver
