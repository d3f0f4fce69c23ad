#include "platform/machine.h"

#include <atomic>
#include <utility>

#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform {
namespace {
// Never destroyed at exit: when the display goes away, the X library ends the process from
// inside an event call, and a window closed from the exit handlers would wait on the dead
// display for ever.
std::unique_ptr<Backend>& g_backend = *new std::unique_ptr<Backend>;
// Set from a signal handler: a lock-free atomic store is async-signal-safe.
std::atomic<bool> g_quit{false};
static_assert(std::atomic<bool>::is_always_lock_free);
int g_fastPolling = 0;
unsigned g_skipped[2] = {0, 0};
bool g_pointerPoll = false;

void ThrowIfQuitRequested() {
  // A plain load first: the solver's cancel test passes here once per explored move.
  if (g_quit.load(std::memory_order_relaxed) && g_quit.exchange(false)) throw QuitRequested{};
}
}  // namespace

void StartMachine(std::unique_ptr<Backend> backend) {
  if (g_backend) g_backend->Close();
  g_backend = std::move(backend);
  g_quit = false;
  g_fastPolling = 0;
  g_skipped[0] = g_skipped[1] = 0;
  ResetDevice();
  ResetMouse();
  ClearKeys();
  ResetConsole();
  dos::OpenFolder();
}

Backend& CurrentBackend() {
  if (!g_backend) g_backend = MakeHeadlessBackend(Script{}, HeadlessOptions{});
  return *g_backend;
}

void RequestQuit() {
  g_quit = true;
}

bool QuitPending() {
  return g_quit;
}

void PollPoint() {
  // Under fast polling only every 16th poll of each kind (pointer, keyboard) reaches the
  // backend: the solver's cancel test polls twice per explored move, and input a few
  // microseconds late is still at once.
  if (g_fastPolling > 0 && (g_skipped[InPointerPoll() ? 1 : 0]++ & 15) != 0) return;
  CurrentBackend().Poll();
  ThrowIfQuitRequested();
}

void PointerPollPoint() {
  struct Mark {
    Mark() { g_pointerPoll = true; }
    ~Mark() { g_pointerPoll = false; }
  } mark;
  PollPoint();
}

bool InPointerPoll() {
  return g_pointerPoll;
}

void WaitingPollPoint() {
  struct Suspend {
    int saved = std::exchange(g_fastPolling, 0);
    ~Suspend() { g_fastPolling = saved; }
  } suspend;
  PollPoint();
}

// Delay is a poll as well: a window closed during a pause ends the program at its end.
void WaitPoint(unsigned ms) {
  CurrentBackend().Wait(ms);
  ThrowIfQuitRequested();
}

FastPolling::FastPolling() {
  ++g_fastPolling;
}
FastPolling::~FastPolling() {
  --g_fastPolling;
}
bool FastPollingOn() {
  return g_fastPolling > 0;
}

}  // namespace platform
