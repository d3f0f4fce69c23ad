// The real window: SDL2, scaled and letter-boxed picture, captured relative mouse.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/machine.h"

namespace platform {

// How the window starts (the game's command line).
struct WindowOptions {
  bool fullscreen = false;  // full screen instead of a window
  int scale = 0;            // the window's whole scale factor; 0 the largest that fits
};

std::unique_ptr<Backend> MakeSdlBackend(WindowOptions options = {});
// Pictures the windows presented so far (a measure for the benchmarks).
std::uint64_t WindowFramesPresented();

}  // namespace platform
