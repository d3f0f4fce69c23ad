// The table of failed positions: open addressing, full keys, bounded memory; the compact
// table takes its place where the keys allow once helper threads share it.
//
// The search from a position depends on nothing but the position, so a position from which
// the search has failed fails again, and its subtree can be skipped. Dead ends go into the
// table too; at its memory bound new failures take the places of old ones.
#pragma once
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "solver/compact_table.h"
#include "solver/keys.h"
#include "solver/word_memory.h"

namespace solver {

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
    FaultInPart(p, bytes, k, n);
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

}  // namespace solver
