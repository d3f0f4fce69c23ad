// Timing: busy waits in milliseconds and the elapsed time. On the headless backend the time
// is virtual.
#pragma once
#include <cstdint>

#include "platform/types.h"

// Waits ms milliseconds; the backend gets its turn (input, presentation) meanwhile.
void Delay(Word ms);

namespace platform {
// Milliseconds since the machine started.
std::uint64_t ElapsedMs();
}  // namespace platform
