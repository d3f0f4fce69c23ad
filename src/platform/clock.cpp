/*
 * Passes waits to the machine and reads time from its backend.
 */
#include "platform/clock.h"

#include "platform/devices.h"
#include "platform/machine.h"

void Delay(Word ms) {
  platform::WaitPoint(ms);
}

namespace platform {
std::uint64_t ElapsedMs() {
  return CurrentBackend().Now();
}
}  // namespace platform
