// The real window: SDL2, scaled and letter-boxed picture, captured relative mouse.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/machine.h"

namespace platform {
std::unique_ptr<Backend> MakeSdlBackend();
// Pictures the windows presented so far (a measure for the benchmarks).
std::uint64_t WindowFramesPresented();
}  // namespace platform
