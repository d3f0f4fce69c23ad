// What the machine allows a computation: a page in a browser has far less memory than a
// desktop process.
#pragma once
#include <cstddef>

namespace platform {
// The memory one table may take on this machine, at most wanted.
std::size_t TableBytesBound(std::size_t wanted);
}  // namespace platform
