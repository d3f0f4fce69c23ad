// The real window: SDL2, the picture scaled to the window, the pointer seamless or captured.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/sdl/scaling.h"

namespace platform {

// A square picture for the window's icon, 0xAARRGGBB row by row.
struct WindowIcon {
  int side = 0;
  std::vector<std::uint32_t> argb;
};

// How the window starts (the game's command line).
struct WindowOptions {
  bool fullscreen = false;  // full screen instead of a window
  int scale = 0;            // the window's whole scale factor; 0 the largest that fits
  // The pointer: seamless (the game's pointer stands where the desktop's is over the window)
  // or, with capture, captured by a click in the window and moved by relative motion at the
  // speed the game sets, until Ctrl+F10. Ctrl+F10 switches between the two.
  bool capture = false;
  Scaling scaling = Scaling::kSharp;
  WindowIcon icon{};  // none when side is 0
};

std::unique_ptr<Backend> MakeSdlBackend(WindowOptions options = {});
// Why the window's last Open failed, in the words of the library (empty when it did not).
std::string WindowOpenError();
// Pictures the windows presented so far (a measure for the benchmarks).
std::uint64_t WindowFramesPresented();
// The processor time that the window's own work (events, frames handed to the presenting
// thread) took from the polling thread under FastPolling so far, in nanoseconds.
std::uint64_t WindowFastPollWorkNs();

}  // namespace platform
