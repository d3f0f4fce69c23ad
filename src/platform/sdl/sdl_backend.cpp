// The real window. The picture is kept as palette indices by the device; here it is scaled
// (whole multiples where they fit, aspect kept, letter-boxed), coloured by the palette and
// given the pointer, then presented with vsync, at most about 60 times a second and only
// when something changed.
//
// Pacing: a poll of a waiting screen loop sleeps in the event wait for about a millisecond,
// so such a loop costs next to nothing; under FastPolling a poll only looks at the clock and
// takes window events every few milliseconds, and never sleeps.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform {
namespace {

constexpr Uint64 kFrameMs = 16;              // presentation at most about 60 times a second
constexpr Uint64 kFastFrameMs = 100;         // while the solver runs, a present costs it a vsync
constexpr Uint64 kFastPumpMs = 4;            // window events under FastPolling
constexpr unsigned kFastPollsPerClock = 32;  // ... whose clock is read every 32nd poll
constexpr int kPollWaitMs = 2;               // the pause of one paced poll
constexpr int kIdlePollWaitMs = 5;           // ... once nothing has happened for a while
constexpr Uint64 kIdleAfterMs = 1000;
constexpr auto kImageCopy = std::chrono::microseconds(2000);

const char* const kTitleFree = "ZERVINY - klepnutim zachytis mys, Ctrl+F10 ji uvolni";
const char* const kTitleCaptured = "ZERVINY - mys zachycena, Ctrl+F10 ji uvolni";

// What the pointer looks like on the screen, to tell whether a new present is needed.
struct PointerLook {
  int x, y, level, hotX, hotY;
  Word masks[32];
  bool operator==(const PointerLook&) const = default;
};

PointerLook LookOf(const PointerState& p) {
  PointerLook look{p.x, p.y, p.level < 0 ? -1 : 0, p.hotX, p.hotY, {}};
  std::memcpy(look.masks, p.screenMask, sizeof p.screenMask);
  std::memcpy(look.masks + 16, p.cursorMask, sizeof p.cursorMask);
  if (look.level != 0) {  // a hidden pointer looks the same wherever it is
    look = PointerLook{};
    look.level = -1;
  }
  return look;
}

// The picture's rectangle in an output of w x h: whole multiples of 640 x 480 where at least
// one fits, otherwise the largest size with the same aspect; centred.
SDL_Rect PictureRect(int w, int h, double& scale) {
  const int whole = std::min(w / kScreenW, h / kScreenH);
  scale = whole >= 1 ? whole : std::min(double(w) / kScreenW, double(h) / kScreenH);
  const int pw = static_cast<int>(kScreenW * scale), ph = static_cast<int>(kScreenH * scale);
  return SDL_Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(WindowOptions options) : options_(options) {}
  ~SdlBackend() override { Close(); }

  // With no display SDL falls back on a driver that shows nothing: a game nobody can see is
  // no graphics device, unless such a driver was asked for by name.
  static bool VisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted != nullptr && name == wanted;
  }

  bool Open() override {
    if (window_) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (!VisibleDriver()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    int k = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      while (kScreenW * (k + 1) <= usable.w && kScreenH * (k + 1) <= usable.h) ++k;
    }
    if (options_.scale > 0) k = options_.scale;
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(kTitleFree, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kScreenW * k, kScreenH * k, flags);
    if (window_) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenW, kScreenH);
    }
    if (!texture_) {
      Close();
      return false;
    }
    SDL_StartTextInput();
    dirty_ = true;
    Present();
    return true;
  }

  void Close() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    const bool wasOpen = window_ != nullptr || SDL_WasInit(SDL_INIT_VIDEO);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    captured_ = false;
    if (wasOpen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Poll() override {
    if (!window_) {
      if (!FastPollingOn()) std::this_thread::sleep_for(std::chrono::milliseconds(kPollWaitMs));
      return;
    }
    if (FastPollingOn()) {
      // Even the clock is read only every so many polls.
      if (++fastPolls_ % kFastPollsPerClock != 0) return;
      const Uint64 now = SDL_GetTicks64();
      if (now - lastPump_ < kFastPumpMs) return;
      lastPump_ = now;
      TakeEvents();
      PresentIfDue(now, kFastFrameMs);
      return;
    }
    const Uint64 now = SDL_GetTicks64();
    lastPump_ = now;
    // An event ends the wait at once, so a longer wait when idle costs no input latency.
    const int wait = now - lastEvent_ < kIdleAfterMs ? kPollWaitMs : kIdlePollWaitMs;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait)) {
      Handle(event);
      TakeEvents();
    }
    PresentIfDue(SDL_GetTicks64(), kFrameMs);
  }

  void Wait(unsigned ms) override {
    const Uint64 deadline = SDL_GetTicks64() + ms;
    if (!window_) {  // still waits, in slices, so that SIGTERM cuts the wait short
      for (Uint64 now = SDL_GetTicks64(); now < deadline && !QuitPending();
           now = SDL_GetTicks64()) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min<Uint64>(10, deadline - now)));
      }
      return;
    }
    for (Uint64 now = SDL_GetTicks64(); now < deadline && !QuitPending(); now = SDL_GetTicks64()) {
      Uint64 timeout = deadline - now;
      if (Changed())
        timeout = std::min(timeout, std::max<Uint64>(1, lastPresent_ + kFrameMs - now));
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout))) {
        Handle(event);
        TakeEvents();
      }
      PresentIfDue(SDL_GetTicks64(), kFrameMs);
    }
    PresentIfDue(SDL_GetTicks64(), kFrameMs);
  }

  std::uint64_t Now() override { return SDL_GetTicks64() - start_; }

  // An image copy keeps the period pace: the title's star is seen to fly.
  void ImageCopied() override {
    const auto deadline = std::chrono::steady_clock::now() + kImageCopy;
    if (window_) {
      TakeEvents();
      PresentIfDue(SDL_GetTicks64(), kFrameMs);
    }
    if (!QuitPending()) std::this_thread::sleep_until(deadline);
  }

 private:
  void TakeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
  }

  void Handle(const SDL_Event& e) {
    lastEvent_ = SDL_GetTicks64();
    switch (e.type) {
      case SDL_QUIT:
        RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetCaptured(false);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          dirty_ = true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        HandleButton(e.button);
        break;
      case SDL_MOUSEMOTION:
        if (captured_) Motion(e.motion.xrel, e.motion.yrel);
        break;
      case SDL_KEYDOWN:
        HandleKey(e.key.keysym, e.key.repeat != 0);
        break;
      case SDL_TEXTINPUT:
        HandleText(e.text.text);
        break;
      default:
        break;
    }
  }

  void HandleButton(const SDL_MouseButtonEvent& b) {
    int bit = 0;
    if (b.button == SDL_BUTTON_LEFT) bit = 1;
    if (b.button == SDL_BUTTON_RIGHT) bit = 2;
    if (b.button == SDL_BUTTON_MIDDLE) bit = 4;
    if (!captured_) {
      // The click that captures the pointer is the window's, not the game's.
      if (b.type == SDL_MOUSEBUTTONDOWN && b.button == SDL_BUTTON_LEFT) SetCaptured(true);
      return;
    }
    if (b.type == SDL_MOUSEBUTTONDOWN) {
      if (latencyLog_ && pressAt_ == 0) pressAt_ = SDL_GetPerformanceCounter();
      buttons_ |= bit;
    } else {
      buttons_ &= ~bit;
    }
    MouseButtons(buttons_);
  }

  // One mickey per picture pixel of hand motion: at speed 8 the pointer follows the hand.
  void Motion(int xrel, int yrel) {
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    double scale;
    PictureRect(w, h, scale);
    restX_ += xrel / scale;
    restY_ += yrel / scale;
    const int mx = static_cast<int>(restX_), my = static_cast<int>(restY_);
    restX_ -= mx;
    restY_ -= my;
    if (mx || my) MouseMotion(mx, my);
  }

  void SetCaptured(bool on) {
    if (captured_ == on) return;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0 || !on) {
      // Without relative mode the motion events still carry relative motion: grab the
      // pointer into the window and hide the desktop's pointer instead.
      SDL_SetWindowGrab(window_, on ? SDL_TRUE : SDL_FALSE);
      SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    }
    captured_ = on;
    restX_ = restY_ = 0;
    buttons_ = 0;
    MouseButtons(0);  // no button stays held down behind a released pointer
    SDL_SetWindowTitle(window_, on ? kTitleCaptured : kTitleFree);
  }

  void HandleKey(const SDL_Keysym& k, bool repeat) {
    const Uint16 mod = k.mod;
    const bool ctrl = mod & KMOD_CTRL, alt = (mod & KMOD_ALT) && !(mod & KMOD_MODE);
    if (ctrl && k.sym == SDLK_F10) {
      SetCaptured(false);
      return;
    }
    if (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER)) {
      if (!repeat) ToggleFullscreen();
      return;
    }
    if (alt) {
      int letter = -1;
      if (k.sym >= SDLK_a && k.sym <= SDLK_z)
        letter = k.sym - SDLK_a;
      else if (k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z)
        letter = k.scancode - SDL_SCANCODE_A;
      if (letter >= 0) PushExtendedKey(scan::AltLetter[letter]);
      return;
    }
    switch (k.sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        PushKey(13);
        return;
      case SDLK_ESCAPE:
        PushKey(27);
        return;
      case SDLK_BACKSPACE:
        PushKey(8);
        return;
      default:
        break;
    }
    const Byte code = ExtendedCode(k.sym, (mod & KMOD_NUM) != 0);
    if (code) PushExtendedKey(code);
  }

  static Byte ExtendedCode(SDL_Keycode sym, bool numLock) {
    struct Entry {
      SDL_Keycode sym, keypad;
      Byte code;
    };
    static constexpr Entry kTable[] = {
        {SDLK_UP, SDLK_KP_8, scan::Up},
        {SDLK_DOWN, SDLK_KP_2, scan::Down},
        {SDLK_LEFT, SDLK_KP_4, scan::Left},
        {SDLK_RIGHT, SDLK_KP_6, scan::Right},
        {SDLK_HOME, SDLK_KP_7, scan::Home},
        {SDLK_END, SDLK_KP_1, scan::End},
        {SDLK_PAGEUP, SDLK_KP_9, scan::PgUp},
        {SDLK_PAGEDOWN, SDLK_KP_3, scan::PgDn},
        {SDLK_INSERT, SDLK_KP_0, scan::Ins},
        {SDLK_DELETE, SDLK_KP_PERIOD, scan::Del},
        {SDLK_F1, 0, scan::F1},
        {SDLK_F2, 0, scan::F2},
        {SDLK_F3, 0, scan::F3},
        {SDLK_F4, 0, scan::F4},
        {SDLK_F5, 0, scan::F5},
        {SDLK_F6, 0, scan::F6},
        {SDLK_F7, 0, scan::F7},
        {SDLK_F8, 0, scan::F8},
        {SDLK_F9, 0, scan::F9},
        {SDLK_F10, 0, scan::F10},
    };
    for (const Entry& e : kTable) {
      if (sym == e.sym) return e.code;
      // With Num Lock on, the keypad types digits (they arrive as text input).
      if (e.keypad && sym == e.keypad && !numLock) return e.code;
    }
    return 0;
  }

  static void HandleText(const char* text) {
    // Text typed with Alt or Ctrl held is a shortcut, delivered by the key event (Alt+O is
    // only the extended key 24). AltGr characters still count.
    const SDL_Keymod mod = SDL_GetModState();
    if ((mod & (KMOD_ALT | KMOD_CTRL)) && !(mod & KMOD_MODE)) return;
    for (const char* p = text; *p; ++p) {
      const auto ch = static_cast<unsigned char>(*p);
      if (ch >= 32 && ch < 127) PushKey(ch);
    }
  }

  void ToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
  }

  // True when the next present would show something new.
  bool Changed() {
    return dirty_ || FrameGeneration() != shownGeneration_ || LookOf(Pointer()) != shownLook_ ||
           std::memcmp(PaletteRegisters(), shownPalette_.data(), 16) != 0;
  }

  void PresentIfDue(Uint64 now, Uint64 frameMs) {
    if (now - lastPresent_ < frameMs || !Changed()) return;
    Present();
  }

  void Present() {
    const bool changedPicture = FrameGeneration() != shownGeneration_;
    shownGeneration_ = FrameGeneration();
    shownLook_ = LookOf(Pointer());
    std::memcpy(shownPalette_.data(), PaletteRegisters(), 16);
    dirty_ = false;

    std::memcpy(picture_.data(), Framebuffer(), picture_.size());
    ComposePointer(picture_.data());
    Uint32 lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = 0xFF000000u | RgbOfColourValue(shownPalette_[i] & 0x3F);
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      for (int y = 0; y < kScreenH; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
        const std::uint8_t* src = picture_.data() + y * kScreenW;
        for (int x = 0; x < kScreenW; ++x) row[x] = lut[src[x] & 15];
      }
      SDL_UnlockTexture(texture_);
    }
    int w, h;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    double scale;
    const SDL_Rect dest = PictureRect(w, h, scale);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
    lastPresent_ = SDL_GetTicks64();
    if (pressAt_ != 0 && changedPicture) {
      // Measurement aid (ZERVINY_LATENCY_LOG=file): from a mouse press to the first
      // presented picture that the program changed after it.
      const double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - pressAt_) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
      std::fprintf(latencyLog_, "press to presented change: %.2f ms\n", ms);
      std::fflush(latencyLog_);
      pressAt_ = 0;
    }
  }

  const WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Uint64 start_ = SDL_GetTicks64();
  Uint64 lastPump_ = 0, lastPresent_ = 0, lastEvent_ = 0;
  std::FILE* latencyLog_ = std::getenv("ZERVINY_LATENCY_LOG")
                               ? std::fopen(std::getenv("ZERVINY_LATENCY_LOG"), "a")
                               : nullptr;
  Uint64 pressAt_ = 0;
  bool captured_ = false, dirty_ = true;
  int buttons_ = 0;
  unsigned fastPolls_ = 0;
  double restX_ = 0, restY_ = 0;
  std::uint64_t shownGeneration_ = ~0ull;
  PointerLook shownLook_{};
  std::array<std::uint8_t, 16> shownPalette_{};
  std::vector<std::uint8_t> picture_ = std::vector<std::uint8_t>(kScreenW * kScreenH);
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(WindowOptions options) {
  return std::make_unique<SdlBackend>(options);
}

}  // namespace platform
