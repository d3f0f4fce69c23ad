#include "platform/limits.h"

#include <algorithm>

namespace platform {
namespace {
#ifdef __EMSCRIPTEN__
// The page's memory grows to 1 GiB at most (cmake/web.cmake); a table of 256 MiB leaves room
// for growing into it, which copies the smaller table over.
constexpr std::size_t kMachineBound = std::size_t{256} << 20;
#else
constexpr std::size_t kMachineBound = ~std::size_t{0};
#endif
}  // namespace

std::size_t TableBytesBound(std::size_t wanted) {
  return std::min(wanted, kMachineBound);
}
}  // namespace platform
