// Memory for the tables of failed positions, straight from the system: zeroed words on huge
// pages, and the prefetch of a line of it ahead of its use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

namespace solver {

// Zeroed words for the table, on huge pages where the system gives them: the probes go all
// over the table, and small pages would cost an address-translation miss on most of them.
// The system hands the pages out zeroed as they are first touched.
class Words {
 public:
  Words() = default;
  // n words; throws std::bad_alloc when the system has no room.
  explicit Words(std::size_t n);
  Words(Words&& o) noexcept { *this = std::move(o); }
  Words& operator=(Words&& o) noexcept {
    std::swap(base_, o.base_);
    std::swap(mapped_, o.mapped_);
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    return *this;
  }
  ~Words();
  std::uint64_t* data() { return p_; }
  const std::uint64_t* data() const { return p_; }
  std::size_t size() const { return n_; }

 private:
  void* base_ = nullptr;
  std::size_t mapped_ = 0;
  std::uint64_t* p_ = nullptr;
  std::size_t n_ = 0;
};

// Asks for the cache line at p ahead of its use. On x86-64 the instruction is written out:
// GCC 12 at -O3 dropped __builtin_prefetch from the search's move lists on one-word keys
// (the lists are made in a function of their own), which left every probe of the table to
// wait for main memory; the instruction has no effect but on the cache.
inline void PrefetchLine(const void* p) {
#if defined(__x86_64__)
  asm volatile("prefetcht0 (%0)" : : "r"(p));
#else
  __builtin_prefetch(p);
#endif
}

}  // namespace solver
