// The table of failed positions for keys of one word: 64-byte buckets of 16 four-byte slots
// (boards of up to 38 holes) or of 8 eight-byte ones. A bijective mix of the key, the same
// whatever the table's size, names the bucket by its low bits and keeps the rest, plus one,
// in the slot, so that bucket and slot give back the whole mixed key and no two positions
// share an entry. The table grows in place: with two or four times the buckets, an entry
// stays in its bucket or moves to the same bucket of a new quarter, by the lowest bits of
// its rest. A lookup reads one cache line. The slot's top five bits tell how much work
// the entry saves (the bit length of the nodes its search took); a full bucket gives the new
// key the slot of the entry that saves least, which is only searched again if met again.
// Slots are read and written whole, so threads share the table without locks; it grows only
// while no other thread uses it.
#pragma once
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "solver/word_memory.h"

namespace solver {

// Sixteen bytes of slots, for the compiler's vector operations.
using Lanes32 = std::uint32_t __attribute__((vector_size(16)));
using Lanes64 = std::uint64_t __attribute__((vector_size(16)));

// The bijective mix of keys of `holes` bits under which the compact tables file them: odd
// multipliers and a xor-shift by half the width, each step with an inverse. It is the same at
// every size of table, so that a key mixed once serves its lookup, its prefetch and its
// insert, and a table that grows keeps the mixes of its entries.
class KeyMix {
 public:
  explicit KeyMix(int holes)
      : mask_(holes >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << holes) - 1),
        shift_((holes + 1) / 2) {}
  std::uint64_t operator()(std::uint64_t x) const {
    x = (x * 0x9E3779B97F4A7C15ull) & mask_;
    x ^= x >> shift_;
    x = (x * 0xD6E8FEB86659FD93ull) & mask_;
    x ^= x >> shift_;
    return x;
  }

 private:
  std::uint64_t mask_;
  int shift_;
};

template <typename Slot>
class CompactTable {
 public:
  static constexpr int kSlots = 64 / sizeof(Slot);
  static constexpr int kSlotBits = 8 * sizeof(Slot);
  static constexpr int kValueBits = kSlotBits - 5;  // below the work bits
  static constexpr Slot kValue = static_cast<Slot>((Slot{1} << kValueBits) - 1);

  // Keys of `holes` bits in 64 << bucketBits bytes (bucketBits < holes), which may grow to
  // maxBytes (and to no more buckets than keys of that many bits can fill).
  CompactTable(int holes, int bucketBits, std::size_t maxBytes)
      : bits_(bucketBits), words_(std::size_t{8} << bucketBits, MostBytes(holes, maxBytes) / 8) {
    base_ = reinterpret_cast<Slot*>(words_.data());
  }
  // Whether `holes`-bit keys leave a slot's share of the key with buckets of these bits.
  static bool Fits(int holes, int bucketBits) {
    return bucketBits < holes && holes - bucketBits < kValueBits;
  }

  // Keys come mixed by KeyMix (the table's owner mixes each once). `shared`: other threads
  // may write the table at the same time, so its slots are read a word at a time as atomics;
  // alone, a lookup reads the line by plain vector loads.
  bool ContainsMixed(std::uint64_t m, bool shared) const {
    int taken;  // not asked for: the compiler leaves its count out
    return shared ? Scan<true>(Bucket(m), Rest(m), taken) : Scan<false>(Bucket(m), Rest(m), taken);
  }
  void PrefetchMixed(std::uint64_t m) const { PrefetchLine(Bucket(m)); }
  void PrefetchMixedForWrite(std::uint64_t m) const { PrefetchLineForWrite(Bucket(m)); }
  // True when the key took a slot that was free. The slot is taken by a plain store, also
  // when threads share the table: two threads that take the same free slot at once leave one
  // of their entries, and the other position is only searched again if met again (which
  // gives the same answer). An atomic exchange here made every insert a full barrier, and
  // the search about a tenth slower with helpers on four cores.
  bool InsertMixed(std::uint64_t m, std::uint64_t work, bool shared) {
    const Slot w = static_cast<Slot>(std::min(static_cast<int>(std::bit_width(work)), 31));
    return shared ? Put<true>(m, w) : Put<false>(m, w);
  }

  // Growing to 64 << bits bytes, in steps for threads that share the work while no thread
  // uses the table: the new buckets (they are zero), then each part k of n of the old ones
  // split into them, by any threads (each bucket's entries go to buckets of their own), and
  // once every part is done, the new size in use. BeginGrow is false, and the table as it
  // was, when the system has no room for the new buckets.
  bool BeginGrow(int bits) {
    if (!words_.Grow(std::size_t{8} << bits)) return false;
    base_ = reinterpret_cast<Slot*>(words_.data());
    nextBits_ = bits;
    return true;
  }
  void GrowPart(int k, int n) {
    const std::size_t all = Buckets(), part = all / static_cast<std::size_t>(n);
    const std::size_t begin = part * static_cast<std::size_t>(k);
    const std::size_t end = k + 1 == n ? all : begin + part;
    const int step = nextBits_ - bits_;
    const std::uint64_t low = (std::uint64_t{1} << step) - 1;
    for (std::size_t b = begin; b < end; ++b) {
      Slot* from = base_ + b * kSlots;
      Slot stays[kSlots];
      int kept = 0, moved[4] = {};
      for (int s = 0; s < kSlots; ++s) {
        const Slot v = from[s];
        if (v == 0) continue;
        const std::uint64_t rest = std::uint64_t{static_cast<Slot>(v & kValue)} - 1;
        const Slot entry = static_cast<Slot>(((rest >> step) + 1) | (v & ~kValue));
        const std::size_t q = rest & low;
        if (q == 0) {
          stays[kept++] = entry;
        } else {
          base_[(b + (q << bits_)) * kSlots + static_cast<std::size_t>(moved[q]++)] = entry;
        }
      }
      for (int s = 0; s < kSlots; ++s) from[s] = s < kept ? stays[s] : Slot{0};
    }
  }
  void EndGrow() { bits_ = nextBits_; }

  std::size_t Buckets() const { return std::size_t{1} << bits_; }
  const void* FirstBucket() const { return base_; }
  std::size_t Capacity() const { return Buckets() * kSlots; }
  std::size_t Bytes() const { return words_.size() * 8; }
  // The most it may grow to, as far as the system gave room for it (Words::Most).
  std::size_t RoomBytes() const { return words_.Most() * 8; }
  int BucketBits() const { return bits_; }

 private:
  // The bound, or the bytes of 1 << (holes - 1) buckets where that is less. The shift is
  // taken only where it fits in a size_t (32 bits in the browser).
  static std::size_t MostBytes(int holes, std::size_t maxBytes) {
    const int bits = holes - 1 + 6;
    return bits < std::numeric_limits<std::size_t>::digits
               ? std::min(maxBytes, std::size_t{1} << bits)
               : maxBytes;
  }
  template <bool kShared>
  bool Put(std::uint64_t m, Slot work) {
    Slot* b = Bucket(m);
    const Slot r = Rest(m);
    const Slot entry = static_cast<Slot>(r | work << kValueBits);
    // Slots are taken from the front and never freed, so the free ones are the bucket's last:
    // the first free slot is the number of taken ones.
    int taken;
    if (Scan<kShared>(b, r, taken)) return false;
    if (taken < kSlots) {
      std::atomic_ref<Slot>(b[taken]).store(entry, std::memory_order_relaxed);
      return true;
    }
    int victim = 0;
    Slot least = ~Slot{0};
    for (int k = 0; k < kSlots; ++k) {
      const Slot v = std::atomic_ref<Slot>(b[k]).load(std::memory_order_relaxed);
      if (v >> kValueBits < least) {
        least = static_cast<Slot>(v >> kValueBits);
        victim = k;
      }
    }
    // Full: the entry that saves least makes room, the first of equals.
    std::atomic_ref<Slot>(b[victim]).store(entry, std::memory_order_relaxed);
    return false;
  }
  // The bucket's slots sixteen bytes at a time, in vector registers where the machine has
  // them: quarter q of its line. Shared, it is read a word at a time (another thread may
  // rewrite a slot, whole); alone, by one plain load.
  using Lanes = std::conditional_t<sizeof(Slot) == 4, Lanes32, Lanes64>;
  template <bool kShared>
  static Lanes Quarter(const Slot* b, int q) {
    if constexpr (kShared) {
      const auto* words = reinterpret_cast<const std::uint64_t*>(b);
      auto word = [words](int w) {
        return std::atomic_ref<std::uint64_t>(const_cast<std::uint64_t&>(words[w]))
            .load(std::memory_order_relaxed);
      };
      return reinterpret_cast<Lanes>(Lanes64{word(2 * q), word(2 * q + 1)});
    } else {
      Lanes l;
      __builtin_memcpy(&l, b + q * kSlots / 4, sizeof l);
      return l;
    }
  }
  // Whether some slot of the bucket holds r, and the number of its taken slots, from one
  // read of the line.
  template <bool kShared>
  static bool Scan(const Slot* b, Slot r, int& taken) {
    decltype(Lanes{} == Lanes{}) any = {}, sum = {};
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
      const Lanes l = Quarter<kShared>(b, q);
      any |= (l & kValue) == r;
      sum += l != 0;  // minus one a taken slot
    }
    taken = 0;
    for (std::size_t l = 0; l < sizeof(Lanes) / sizeof(Slot); ++l)
      taken -= static_cast<int>(sum[l]);
    const Lanes64 folded = reinterpret_cast<Lanes64>(any);
    return (folded[0] | folded[1]) != 0;
  }
  Slot* Bucket(std::uint64_t m) const {
    return base_ + (m & ((std::uint64_t{1} << bits_) - 1)) * kSlots;
  }
  Slot Rest(std::uint64_t m) const {
    return static_cast<Slot>((m >> bits_) + 1);
  }

  int bits_, nextBits_ = 0;
  Words words_;
  Slot* base_ = nullptr;
};

}  // namespace solver
