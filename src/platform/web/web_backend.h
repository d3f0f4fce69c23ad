// The page in a browser: the picture on a canvas, the page's pointer and keys, the play folder
// in the browser's IndexedDB. The program runs as on the desktop, its loops blocking; where it
// waits or polls, the backend hands the browser its turn (Asyncify unwinds the program's stack
// into the browser's event loop and rewinds it afterwards), so the page never freezes.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/machine.h"

namespace platform {

std::unique_ptr<Backend> MakeWebBackend();

// Called at a poll of a screen waiting for input (never under FastPolling, never from within
// itself): the browser build keeps the last game's file current there.
void SetWaitingHook(std::function<void()> hook);

// Mounts the browser's lasting storage at folder and reads what it holds (waits for it).
// False when the browser gives none (a private window may refuse IndexedDB): the folder is
// then kept in memory for this page only.
bool MountStorage(const std::string& folder);
// Copies the folder into the lasting storage; waits until the browser has taken it.
void PersistStorage();

}  // namespace platform
