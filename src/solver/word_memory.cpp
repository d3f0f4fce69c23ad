#include "solver/word_memory.h"

#include <sys/mman.h>

#include <new>

namespace solver {

Words::Words(std::size_t n) : n_(n) {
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

Words::~Words() {
  if (base_ != nullptr) munmap(base_, mapped_);
}

}  // namespace solver
