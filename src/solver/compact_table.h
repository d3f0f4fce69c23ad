// The compact form of the table of failed positions, for keys of at most 38 bits: 64-byte
// buckets of 32 two-byte slots. A bijective mix of the key names the bucket by its top bits
// and keeps the rest, plus one, in the slot, so that bucket and slot give back the whole key
// and no two positions share an entry. A lookup reads one cache line. A full bucket gives a
// slot to the new key; the entry it held is only searched again if met again. Slots are read
// and written whole, so threads share the table without locks.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "solver/word_memory.h"

namespace solver {

class CompactTable {
 public:
  static constexpr int kSlots = 32;
  // Whether `holes`-bit keys fit with buckets for `bytes`.
  static bool Fits(int holes, std::size_t bytes);

  CompactTable(int holes, std::size_t bytes);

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
  static int BucketBits(std::size_t bytes);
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

}  // namespace solver
