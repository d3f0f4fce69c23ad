#include "solver/word_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace solver {

namespace {
constexpr std::size_t kHuge = std::size_t{2} << 20;

#if defined(__x86_64__)
bool HasPrefetchForWrite() {
  unsigned a, b, c, d;
  return __get_cpuid(0x80000001, &a, &b, &c, &d) != 0 && (c & bit_PRFCHW) != 0;
}
#endif
}  // namespace

#if defined(__x86_64__)
const bool kHasPrefetchForWrite = HasPrefetchForWrite();
#endif

// Maps room for `words` words (whole huge pages, aligned to one); the mapping reserves the
// address space only, with no memory behind it until a page is touched. False when the
// system refuses it.
bool Words::Map(std::size_t words) {
  const std::size_t bytes = (words * 8 + kHuge - 1) / kHuge * kHuge;
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#if defined(MAP_NORESERVE)
  if (kGrowsInPlace) flags |= MAP_NORESERVE;
#endif
  void* base = mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (base == MAP_FAILED) return false;
  base_ = base;
  mapped_ = bytes + kHuge;
  const auto at = (reinterpret_cast<std::uintptr_t>(base_) + kHuge - 1) / kHuge * kHuge;
  p_ = reinterpret_cast<std::uint64_t*>(at);
  madvise(p_, bytes, MADV_HUGEPAGE);
  return true;
}

Words::Words(std::size_t n, std::size_t most) {
  if (!Take(n, most)) throw std::bad_alloc();
}

// In place, the room to grow is reserved up front. Where the system's limit on address space
// (ulimit -v) leaves less than that, the words may grow only within half the room it has:
// asking for all of it at once failed the search, and the game with it, and taking all there
// is would leave none to the rest of the program. The words are made aside, so that these
// stay as they were when the system refuses.
bool Words::Take(std::size_t n, std::size_t most) {
  Words w;
  w.n_ = n;
  w.most_ = std::max(n, most);
  if (!kGrowsInPlace) {
    if (!w.Map(w.n_)) return false;
    *this = std::move(w);
    return true;
  }
  bool less = false;
  while (!w.Map(w.most_)) {
    if (w.most_ == w.n_) return false;
    w.most_ = std::max(w.n_, w.most_ / 2);
    less = true;
  }
  if (less && w.most_ > w.n_) {
    munmap(w.base_, w.mapped_);
    w.base_ = nullptr;
    w.most_ = std::max(w.n_, w.most_ / 2);
    if (!w.Map(w.most_)) return false;
  }
  *this = std::move(w);
  return true;
}

bool Words::Grow(std::size_t n) {
  if (n > most_) return false;
  if (n <= n_) return true;
  if (!kGrowsInPlace) {
    Words next;
    if (!next.Take(n, most_)) return false;
    std::memcpy(next.p_, p_, n_ * 8);
    *this = std::move(next);
  }
  n_ = n;
  return true;
}

Words::~Words() {
  if (base_ != nullptr) munmap(base_, mapped_);
}

}  // namespace solver
