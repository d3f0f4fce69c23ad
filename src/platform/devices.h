// Hooks between the machine and its devices that the game code has no business calling.
#pragma once
#include <memory>

#include "platform/machine.h"

namespace platform {
// A headless backend with the given script (StartHeadless, and the machine's default).
std::unique_ptr<Backend> MakeHeadlessBackend(Script script, HeadlessOptions options);
// A poll that waits for input (ReadKey on an empty buffer): paced even under FastPolling.
void WaitingPollPoint();
// Delay's pass of time: the backend waits ms, then a pending quit is thrown.
void WaitPoint(unsigned ms);
// True when a quit was requested and the next poll will throw it (a backend cuts waits short).
bool QuitPending();
// The console attribute of a fresh machine (light grey on black).
void ResetConsole();
}  // namespace platform
