// Memory for the tables of failed positions, straight from the system: zeroed words on huge
// pages, and the prefetch of a line of it ahead of its use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

namespace solver {

// Whether the table's words grow in place (below).
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
inline constexpr bool kWordsGrowInPlace = true;
#else
inline constexpr bool kWordsGrowInPlace = false;
#endif

// Zeroed words for the table, on huge pages where the system gives them: the probes go all
// over the table, and small pages would cost an address-translation miss on most of them.
// The system hands the pages out zeroed as they are first touched. The words can grow: on
// Linux in place, within address space reserved up front (the system gives memory only to
// the pages touched); elsewhere (the browser) by a copy, so that old and new words exist
// together for a moment.
class Words {
 public:
  static constexpr bool kGrowsInPlace = kWordsGrowInPlace;
  Words() = default;
  // n words, which may grow to `most` words (at least n), or in place to the room the system
  // gives when it gives less (Most); throws std::bad_alloc when it has no room for n. Only
  // for a table's first words: the search catches nothing (in the browser it is built
  // without catching), so the words that come later come from Take and Grow, which answer.
  Words(std::size_t n, std::size_t most);
  explicit Words(std::size_t n) : Words(n, n) {}
  Words(Words&& o) noexcept { *this = std::move(o); }
  Words& operator=(Words&& o) noexcept {
    std::swap(base_, o.base_);
    std::swap(mapped_, o.mapped_);
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    std::swap(most_, o.most_);
    return *this;
  }
  ~Words();
  // The words the constructor would make, in place of these ones; false, and these words
  // as they were, when the system has no room for n.
  bool Take(std::size_t n, std::size_t most);
  // Grows to n words (at most `most`), the first ones kept and the new ones zero; false, and
  // the words as they were, when the system has no room. In place the words stay where they
  // are.
  bool Grow(std::size_t n);
  std::uint64_t* data() { return p_; }
  const std::uint64_t* data() const { return p_; }
  std::size_t size() const { return n_; }
  // The words it may grow to.
  std::size_t Most() const { return most_; }

 private:
  // Maps room for `words` words; false when the system has none.
  bool Map(std::size_t words);

  void* base_ = nullptr;
  std::size_t mapped_ = 0;
  std::uint64_t* p_ = nullptr;
  std::size_t n_ = 0, most_ = 0;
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

#if defined(__x86_64__)
// Whether the processor has the prefetch for a write (PRFCHW).
extern const bool kHasPrefetchForWrite;
#endif

// Asks for the cache line at p ahead of a write to it: the line comes held by this processor
// alone, so that the write does not wait for the copies of other processors that read it to
// be given up. Where the processor lacks the instruction, the plain prefetch.
inline void PrefetchLineForWrite(const void* p) {
#if defined(__x86_64__)
  if (kHasPrefetchForWrite)
    asm volatile("prefetchw (%0)" : : "r"(p));
  else
    PrefetchLine(p);
#else
  __builtin_prefetch(p, 1);
#endif
}

}  // namespace solver
