#include "solver/word_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace solver {

namespace {
constexpr std::size_t kHuge = std::size_t{2} << 20;
}

// Maps room for `words` words (whole huge pages, aligned to one); the mapping reserves the
// address space only, with no memory behind it until a page is touched.
void Words::Map(std::size_t words) {
  const std::size_t bytes = (words * 8 + kHuge - 1) / kHuge * kHuge;
  mapped_ = bytes + kHuge;
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#if defined(MAP_NORESERVE)
  if (kGrowsInPlace) flags |= MAP_NORESERVE;
#endif
  base_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (base_ == MAP_FAILED) {
    base_ = nullptr;
    throw std::bad_alloc();
  }
  const auto at = (reinterpret_cast<std::uintptr_t>(base_) + kHuge - 1) / kHuge * kHuge;
  p_ = reinterpret_cast<std::uint64_t*>(at);
  madvise(p_, bytes, MADV_HUGEPAGE);
}

Words::Words(std::size_t n, std::size_t most) : n_(n), most_(std::max(n, most)) {
  Map(kGrowsInPlace ? most_ : n_);
}

void Words::Grow(std::size_t n) {
  if (n > most_) throw std::bad_alloc();
  if (n <= n_) return;
  if (!kGrowsInPlace) {
    Words next(n, most_);
    std::memcpy(next.p_, p_, n_ * 8);
    *this = std::move(next);
  }
  n_ = n;
}

Words::~Words() {
  if (base_ != nullptr) munmap(base_, mapped_);
}

}  // namespace solver
