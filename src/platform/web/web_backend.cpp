// The page's backend. The page's script (pre.js) queues the canvas's pointer and key events;
// every poll takes them from the queue, so the program sees input only where it polls, in the
// order it came, as in the window.
//
// Pacing: a poll of a waiting screen loop sleeps a few milliseconds in the browser's event
// loop, so an idle page costs next to nothing. Under FastPolling (the solver) a poll only
// counts, and every 16 ms of computing the page gets one turn of its event loop (a message
// to itself, which no timer clamping slows): the pointer moves and the panel is drawn while
// the search goes on. The browser's timers end late by a few milliseconds, and Delay and the
// image copies keep to a schedule of their own: a pause that ended late is made up for by the
// next ones, so the title's flights and pauses take as long as they give.
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "platform/devices.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/web/dom_keys.h"

// The page's side: pre.js defines Module.zerviny.
// clang-format off
EM_JS(int, zerviny_take_event, (int* ints, char* code, char* key, int size), {
  return Module.zerviny.takeEvent(ints, code, key, size);
});
EM_JS(void, zerviny_present, (const unsigned char* rgba), {
  Module.zerviny.present(rgba);
});
EM_JS(void, zerviny_waiting, (int on), {
  Module.zerviny.waiting = on ? performance.now() : 0;
});
EM_JS(void, zerviny_toggle_fullscreen, (), {
  Module.zerviny.toggleFullscreen();
});
EM_JS(void, zerviny_yield, (), {
  Asyncify.handleSleep(function(wakeUp) { Module.zerviny.yieldTurn(wakeUp); });
});
EM_JS(int, zerviny_mount, (const char* folder), {
  return Asyncify.handleSleep(function(wakeUp) {
    Module.zerviny.mount(UTF8ToString(folder), wakeUp);
  });
});
EM_JS(void, zerviny_persist, (), {
  Asyncify.handleSleep(function(wakeUp) { Module.zerviny.persist(wakeUp); });
});
// clang-format on

namespace platform {
namespace {

constexpr double kFrameMs = 16;       // presentation at most about 60 times a second
constexpr double kTurnMs = 16;        // computing between two turns of the page under FastPolling
constexpr unsigned kPollSleepMs = 2;  // the pause of one paced poll
constexpr unsigned kIdlePollSleepMs = 8;  // ... once nothing has happened for a while
constexpr double kIdleAfterMs = 1000;
constexpr unsigned kFastPollsPerClock = 32;
constexpr double kImageCopyMs = 2;
// Pauses that follow one another within this much of their schedule keep to it.
constexpr double kCatchUpMs = 25;
// Pointer states held back while the program reads no pointer at all are bounded.
constexpr std::size_t kMaxPending = 64;

enum EventKind { kNoEvent = 0, kPointerEvent = 1, kKeyEvent = 2, kRedrawEvent = 3 };

std::function<void()>& WaitingHook() {
  static std::function<void()> hook;
  return hook;
}

class WebBackend final : public Backend {
 public:
  bool Open() override {
    open_ = true;
    dirty_ = true;
    Present();
    return true;
  }
  void Close() override { open_ = false; }

  void Poll() override {
    if (FastPollingOn()) {
      FastPoll();
    } else {
      PacedPoll();
    }
  }

  void Wait(unsigned ms) override {
    Pace(ms);
    waited_ = true;
  }

  std::uint64_t Now() override { return static_cast<std::uint64_t>(emscripten_get_now() - start_); }

  void ImageCopied() override { Pace(kImageCopyMs); }

 private:
  void FastPoll() {
    Waiting(false);
    if (++fastPolls_ % kFastPollsPerClock != 0) {
      if (InPointerPoll()) PointerPolled();
      return;
    }
    const double now = emscripten_get_now();
    if (now - lastTurn_ >= kTurnMs) {
      TakeEvents();
      PresentIfDue(now);
      zerviny_yield();
      lastTurn_ = emscripten_get_now();
    }
    if (InPointerPoll()) PointerPolled();
  }

  void PacedPoll() {
    const bool waitsHere = !std::exchange(waited_, false);
    Waiting(waitsHere);
    if (waitsHere) {
      // A loop that waits with Delay is paced by it; any other waits here.
      const double now = emscripten_get_now();
      PresentIfDue(now);
      emscripten_sleep(now - lastEvent_ < kIdleAfterMs ? kPollSleepMs : kIdlePollSleepMs);
    }
    // The pointer's state is settled last: what this poll reads is what it let through.
    TakeEvents();
    if (InPointerPoll()) PointerPolled();
    PresentIfDue(emscripten_get_now());
    if (WaitingHook() && !inHook_) {
      inHook_ = true;
      struct Done {
        bool& flag;
        ~Done() { flag = false; }
      } done{inHook_};
      WaitingHook()();
    }
  }

  // Passes ms milliseconds of the schedule, taking input and presenting meanwhile.
  void Pace(double ms) {
    Waiting(false);
    double now = emscripten_get_now();
    due_ = (now < due_ + kCatchUpMs ? due_ : now) + ms;
    TakeEvents();
    for (;;) {
      PresentIfDue(now);
      if (QuitPending()) return;
      const double left = due_ - now;
      // The browser's timer ends a millisecond late at the least: a shorter rest is left to
      // the schedule, which the next pause makes up.
      if (left < 1) break;
      const double untilFrame = Changed() ? lastPresent_ + kFrameMs - now : left;
      const double rest = std::max(1.0, std::min(left, untilFrame));
      emscripten_sleep(static_cast<unsigned>(rest));
      TakeEvents();
      now = emscripten_get_now();
    }
    // A long run of short paces (the title's image copies) still lets the page draw.
    if (now - lastTurn_ >= kTurnMs) {
      zerviny_yield();
      lastTurn_ = emscripten_get_now();
    }
  }

  // The page learns whether the program waits for input with nothing to do: it polls with no
  // Delay and no computation in between (the page's tests wait for that before their input).
  void Waiting(bool on) {
    if (on == waiting_) return;
    waiting_ = on;
    zerviny_waiting(on);
  }

  void TakeEvents() {
    int ints[4];
    char code[32], key[32];
    for (;;) {
      const int kind = zerviny_take_event(ints, code, key, sizeof code);
      if (kind == kNoEvent) break;
      lastEvent_ = emscripten_get_now();
      lastTurn_ = lastEvent_;  // the event queue was just the page's turn
      if (kind == kPointerEvent) OnPointer({ints[0], ints[1], ints[2]});
      if (kind == kKeyEvent) OnKey(code, key, static_cast<unsigned>(ints[0]), ints[1] != 0);
      if (kind == kRedrawEvent) dirty_ = true;
    }
  }

  // ---- The pointer: the page's position, clamped to the ranges by the driver. ----
  //
  // A batch of events can hold a press and its release (a quick tap): set straight into the
  // driver, the press would be gone before the program polled. So a change of the buttons
  // is held until the program's poll of the pointer has read the last one; motion in between
  // is taken as it comes.
  struct PointerEventState {
    int x, y, buttons;
  };

  void OnPointer(const PointerEventState& s) {
    // Motion after motion is taken together: only where the buttons changed does the
    // position matter.
    const int before = pending_.size() >= 2 ? pending_[pending_.size() - 2].buttons : buttons_;
    if (!pending_.empty() && pending_.back().buttons == s.buttons && before == s.buttons)
      pending_.back() = s;
    else
      pending_.push_back(s);
    if (pending_.size() > kMaxPending) {
      Apply(pending_.front());
      pending_.pop_front();
    }
    Release();
  }

  void Apply(const PointerEventState& s) {
    MouseWarp(s.x, s.y);
    if (s.buttons != buttons_) {
      buttons_ = s.buttons;
      MouseButtons(s.buttons);
      seen_ = false;
    }
  }

  // Lets held pointer states through up to a change of the buttons, which then waits for a
  // poll of the pointer to read it before anything else is let through: the program sees each
  // press and release, where it happened.
  void Release() {
    while (!pending_.empty() && seen_) {
      Apply(pending_.front());
      pending_.pop_front();
    }
  }

  void PointerPolled() {
    // A state not read yet is read by this poll, unchanged; otherwise the next change is.
    if (seen_) Release();
    seen_ = true;
  }

  // ---- Keys. ----

  void OnKey(const char* code, const char* key, unsigned modifiers, bool repeat) {
    const DomKeyPress press = TranslateDomKey(code, key, modifiers);
    switch (press.key.kind) {
      case WindowKey::kChar:
        PushKey(press.key.code);
        break;
      case WindowKey::kExtended:
        PushExtendedKey(press.key.code);
        break;
      case WindowKey::kToggleFullscreen:
        if (!repeat) zerviny_toggle_fullscreen();
        break;
      case WindowKey::kTogglePointer:  // the page never captures the pointer
      case WindowKey::kNone:
        break;
    }
    if (press.text != 0) PushKey(press.text);
  }

  // ---- The picture. ----

  bool Changed() const {
    return dirty_ || FrameGeneration() != shownGeneration_ || LookOf(Pointer()) != shownLook_ ||
           std::memcmp(PaletteRegisters(), shownPalette_.data(), 16) != 0;
  }

  void PresentIfDue(double now) {
    if (now - lastPresent_ < kFrameMs || !Changed()) return;
    Present();
  }

  void Present() {
    if (!open_) return;
    shownGeneration_ = FrameGeneration();
    shownLook_ = LookOf(Pointer());
    std::memcpy(shownPalette_.data(), PaletteRegisters(), 16);
    dirty_ = false;
    std::memcpy(picture_.data(), Framebuffer(), picture_.size());
    ComposePointer(picture_.data());
    std::uint32_t lut[16];
    for (int i = 0; i < 16; ++i) {
      const std::uint32_t rgb = RgbOfColourValue(shownPalette_[i] & 0x3F);
      // Bytes R, G, B, A in memory, as the canvas's image data holds them.
      lut[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    }
    for (std::size_t i = 0; i < picture_.size(); ++i) rgba_[i] = lut[picture_[i] & 15];
    zerviny_present(reinterpret_cast<const unsigned char*>(rgba_.data()));
    lastPresent_ = emscripten_get_now();
  }

  bool open_ = false, dirty_ = true, waited_ = false, inHook_ = false, waiting_ = false;
  double start_ = emscripten_get_now();
  double due_ = 0, lastPresent_ = -1e9, lastTurn_ = 0, lastEvent_ = 0;
  unsigned fastPolls_ = 0;
  std::deque<PointerEventState> pending_;
  int buttons_ = 0;
  bool seen_ = true;
  std::uint64_t shownGeneration_ = ~0ull;
  PointerLook shownLook_{};
  std::array<std::uint8_t, 16> shownPalette_{};
  std::vector<std::uint8_t> picture_ = std::vector<std::uint8_t>(kScreenW * kScreenH);
  std::vector<std::uint32_t> rgba_ = std::vector<std::uint32_t>(kScreenW * kScreenH);
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() {
  return std::make_unique<WebBackend>();
}

void SetWaitingHook(std::function<void()> hook) {
  WaitingHook() = std::move(hook);
}

bool MountStorage(const std::string& folder) {
  return zerviny_mount(folder.c_str()) != 0;
}

void PersistStorage() {
  zerviny_persist();
}

}  // namespace platform
