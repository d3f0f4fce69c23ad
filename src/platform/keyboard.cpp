#include "platform/keyboard.h"

#include <deque>

#include "platform/devices.h"
#include "platform/machine.h"

namespace platform {
namespace {
std::deque<Byte> g_keys;
// Like the BIOS buffer, it holds a limited number of keys; further keys are dropped rather
// than piling up under a loop that never reads them.
constexpr std::size_t kMaxBytes = 256;
}  // namespace

void PushKey(Byte ch) {
  if (g_keys.size() < kMaxBytes) g_keys.push_back(ch);
}

void PushExtendedKey(Byte scanCode) {
  if (g_keys.size() + 1 >= kMaxBytes) return;  // both bytes or neither
  g_keys.push_back(0);
  g_keys.push_back(scanCode);
}

void ClearKeys() {
  g_keys.clear();
}
}  // namespace platform

bool KeyPressed() {
  using platform::g_keys;
  // A key already waiting is reported without a poll: a script that ends with a key still
  // lets the program read that key.
  if (!g_keys.empty()) return true;
  platform::PollPoint();
  return !g_keys.empty();
}

char ReadKey() {
  using platform::g_keys;
  while (g_keys.empty()) platform::WaitingPollPoint();
  const Byte ch = g_keys.front();
  g_keys.pop_front();
  return static_cast<char>(ch);
}
