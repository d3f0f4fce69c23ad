// The real window. The picture is kept as palette indices by the device; here it is coloured
// by the palette, given the pointer and scaled to the window (scaling.h: the largest 4:3 area,
// by a whole factor or sharply), then presented with vsync, at most about 60 times a second and
// only when something changed.
//
// The pointer is seamless by default: over the window the game's pointer stands where the
// desktop's is (mapped through the picture's place and size, clamped to the game's ranges),
// the desktop's pointer hidden there, and leaving the window is free. Captured (--capture, or
// Ctrl+F10), a click in the window takes the pointer, whose relative motion then moves the
// game's pointer at the speed the game sets, until Ctrl+F10 (back to seamless) or the window
// losing the focus (a click captures again).
//
// Pacing: a poll of a waiting screen loop sleeps in the event wait for about a millisecond,
// so such a loop costs next to nothing; under FastPolling a poll only looks at the clock and
// takes window events every few milliseconds, and never sleeps.
//
// While the solver runs (FastPolling) a thread of its own presents the pictures: a present can
// wait for the display (vsync) or, on a software renderer, take longer than a frame, and the
// search must not wait with it. The main thread takes each frame (a copy of the picture, the
// palette and the pointer: microseconds) and goes on taking the window's events; the thread only
// renders. One thread at a time uses the renderer: the main thread hands it over, with its GL
// context, at the first fast poll and takes it back at the first poll, wait or window change
// after; meanwhile the window's size events are held back from the renderer and given to it
// afterwards.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/devices.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/pointer_input.h"

namespace platform {
namespace {

constexpr Uint64 kFrameMs = 16;              // presentation at most about 60 times a second
constexpr Uint64 kFastPumpMs = 4;            // window events under FastPolling
constexpr unsigned kFastPollsPerClock = 32;  // ... whose clock is read every 32nd poll
constexpr int kPollWaitMs = 2;               // the pause of one paced poll
constexpr int kIdlePollWaitMs = 5;           // ... once nothing has happened for a while
constexpr Uint64 kIdleAfterMs = 1000;
constexpr auto kImageCopy = std::chrono::microseconds(2000);
// Copies that follow one another within this much of their schedule keep to it.
constexpr auto kCopyCatchUp = std::chrono::milliseconds(25);
using Clock = std::chrono::steady_clock;

std::atomic<std::uint64_t> g_framesPresented{0};
std::atomic<std::uint64_t> g_fastPollWorkNs{0};

// The processor time of the calling thread, in nanoseconds.
std::uint64_t ThreadNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

const char* const kTitleSeamless = "ZERVINY";
const char* const kTitleFree = "ZERVINY - klepnutim zachytis mys";
const char* const kTitleCaptured = "ZERVINY - mys zachycena, Ctrl+F10 ji uvolni";

// The icon given to the window manager: the picture enlarged to this side when smaller.
constexpr int kIconSide = 64;

std::string g_openError;  // why the last Open failed

// Drivers that show nothing: SDL's fallbacks when there is no display.
bool InvisibleDriver(const std::string& name) {
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// Starts SDL's video. A driver asked for by name (SDL_VIDEODRIVER) is taken even when it shows
// nothing. Otherwise the drivers that show something are tried one at a time in SDL's order,
// not SDL's choice, which with no display falls back on one that shows nothing and does not
// say why the others failed; when none starts, the reason is each one's own words.
bool StartVideo() {
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted != nullptr && wanted[0] != '\0') {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    g_openError = SDL_GetError();
    return false;
  }
  std::string why;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (InvisibleDriver(name)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    why += (why.empty() ? "" : ", ") + std::string(SDL_GetError());
  }
  g_openError = why.empty() ? "SDL has no video driver that shows a window" : why;
  return false;
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(WindowOptions options)
      : options_(std::move(options)), seamless_(!options_.capture) {}
  ~SdlBackend() override { Close(); }

  bool Open() override {
    if (window_) return true;
    g_openError.clear();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A game nobody can see is no graphics device.
    if (!StartVideo()) return false;
    int k = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      while (kScreenW * (k + 1) <= usable.w && kScreenH * (k + 1) <= usable.h) ++k;
    }
    if (options_.scale > 0) k = options_.scale;
    // On a display that scales (HiDPI) the picture is drawn in the display's own pixels.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(seamless_ ? kTitleSeamless : kTitleFree, SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, kScreenW * k, kScreenH * k, flags);
    if (window_) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenW, kScreenH);
    }
    if (!texture_) {
      g_openError = SDL_GetError();
      Close();
      return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SetIcon();
    // Seamless, the game's pointer is the only one over the window.
    SDL_ShowCursor(seamless_ ? SDL_DISABLE : SDL_ENABLE);
    SDL_StartTextInput();
    dirty_ = true;
    Present();
    return true;
  }

  void Close() override {
    StopPresenter();
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    const bool wasOpen = window_ != nullptr || SDL_WasInit(SDL_INIT_VIDEO);
    enlarged_ = nullptr;
    enlargedFactor_ = 0;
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
      FastPoll();
    } else {
      StopPresenter();
      PacedPoll();
    }
    if (InPointerPoll()) pointerInput_.PointerPolled();
  }

  void FastPoll() {
    // Even the clock is read only every so many polls.
    if (++fastPolls_ % kFastPollsPerClock != 0) return;
    const Uint64 now = SDL_GetTicks64();
    if (now - lastPump_ < kFastPumpMs) return;
    lastPump_ = now;
    const std::uint64_t t0 = ThreadNs();
    TakeEvents();
    if (!presenter_.joinable()) StartPresenter();
    if (now - lastPresent_ >= kFrameMs && Changed() && Submit()) lastPresent_ = now;
    g_fastPollWorkNs += ThreadNs() - t0;
  }

  void PacedPoll() {
    const Uint64 now = SDL_GetTicks64();
    lastPump_ = now;
    if (std::exchange(waited_, false)) {
      // A loop that waits with Delay is paced by it: a poll after the wait takes the events
      // without waiting again, so that the loop keeps the length its delays give.
      TakeEvents();
    } else {
      // An event ends the wait at once, so a longer wait when idle costs no input latency.
      const int wait = now - lastEvent_ < kIdleAfterMs ? kPollWaitMs : kIdlePollWaitMs;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, wait)) {
        Handle(event);
        TakeEvents();
      }
    }
    PresentIfDue(SDL_GetTicks64(), kFrameMs);
  }

  // Waits to the microsecond: the title's 319 pauses add up to the length they give.
  void Wait(unsigned ms) override {
    StopPresenter();
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    if (!window_) {  // still waits, in slices, so that SIGTERM cuts the wait short
      for (auto now = Clock::now(); now < deadline && !QuitPending(); now = Clock::now())
        std::this_thread::sleep_for(
            std::min<Clock::duration>(std::chrono::milliseconds(10), deadline - now));
      return;
    }
    for (auto now = Clock::now(); now < deadline && !QuitPending(); now = Clock::now()) {
      // Whole milliseconds in the event wait, which never ends late by more than its own
      // rounding; the last fraction in a sleep.
      Uint64 timeout = static_cast<Uint64>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
      if (timeout == 0) {
        std::this_thread::sleep_until(deadline);
        break;
      }
      const Uint64 ticks = SDL_GetTicks64();
      if (Changed())
        timeout = std::min(timeout, std::max<Uint64>(1, lastPresent_ + kFrameMs - ticks));
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout))) {
        Handle(event);
        TakeEvents();
      }
      PresentIfDue(SDL_GetTicks64(), kFrameMs);
    }
    PresentIfDue(SDL_GetTicks64(), kFrameMs);
    waited_ = true;
  }

  std::uint64_t Now() override { return SDL_GetTicks64() - start_; }

  // An image copy keeps the period pace: the title's star is seen to fly.
  // The copies keep to a schedule of their own: a copy that a present made late is made up
  // for by the next ones, so that the star's flight takes as long as its copies give.
  void ImageCopied() override {
    StopPresenter();
    const auto now = Clock::now();
    copyDue_ = (now < copyDue_ + kCopyCatchUp ? copyDue_ : now) + kImageCopy;
    if (window_) {
      TakeEvents();
      PresentIfDue(SDL_GetTicks64(), kFrameMs);
    }
    if (!QuitPending()) std::this_thread::sleep_until(copyDue_);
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
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusLost();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          dirty_ = true;
        }
        // The picture moved under a pointer that did not: the game's goes where it now is.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && seamless_ &&
            SDL_GetMouseFocus() == window_) {
          int x, y;
          SDL_GetMouseState(&x, &y);
          Follow(x, y);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        HandleButton(e.button);
        break;
      case SDL_MOUSEMOTION:
        if (seamless_)
          Follow(e.motion.x, e.motion.y);
        else if (captured_)
          Motion(e.motion.xrel, e.motion.yrel);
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
    if (seamless_) {
      Follow(b.x, b.y);  // the button where it was pressed, should no motion have told yet
    } else if (!captured_) {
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
    pointerInput_.Buttons(buttons_);
  }

  // The picture's place in the window's output, and the window's and the output's sizes.
  struct Placement {
    PictureFit fit;
    int winW, winH, outW, outH;
  };
  Placement Place() const {
    Placement p{};
    SDL_GetWindowSize(window_, &p.winW, &p.winH);
    SDL_GetWindowSizeInPixels(window_, &p.outW, &p.outH);
    p.fit = FitPicture(p.outW, p.outH, options_.scaling);
    return p;
  }

  // Seamless: the game's pointer on the screen pixel under the desktop's.
  void Follow(int wx, int wy) {
    const Placement p = Place();
    const ScreenPoint at = WindowToScreen(p.fit, p.winW, p.winH, p.outW, p.outH, wx, wy);
    pointerInput_.Position(at.x, at.y);
  }

  // Captured: one mickey per picture pixel of hand motion: at speed 8 the pointer follows the
  // hand.
  void Motion(int xrel, int yrel) {
    const Placement p = Place();
    const double scale = WindowUnitsPerPixel(p.fit, p.winW, p.outW);
    restX_ += xrel / scale;
    restY_ += yrel / scale;
    const int mx = static_cast<int>(restX_), my = static_cast<int>(restY_);
    restX_ -= mx;
    restY_ -= my;
    if (mx || my) pointerInput_.Motion(mx, my);
  }

  void SetCaptured(bool on) {
    if (captured_ == on) return;
    StopPresenter();
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0 || !on) {
      // Without relative mode the motion events still carry relative motion: grab the
      // pointer into the window and hide the desktop's pointer instead.
      SDL_SetWindowGrab(window_, on ? SDL_TRUE : SDL_FALSE);
      SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    }
    captured_ = on;
    restX_ = restY_ = 0;
    buttons_ = 0;
    pointerInput_.Reset();  // no button stays held down behind a released pointer
    SDL_SetWindowTitle(window_, on ? kTitleCaptured : kTitleFree);
  }

  // Ctrl+F10: from the seamless pointer to the captured one (captured at once), and back.
  void TogglePointerMode() {
    if (seamless_) {
      seamless_ = false;
      SetCaptured(true);
      return;
    }
    SetCaptured(false);
    seamless_ = true;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetWindowTitle(window_, kTitleSeamless);
    // The desktop's pointer goes where the game's stands, so that the hand goes on from there.
    const Placement p = Place();
    const PointerState& at = Pointer();
    const double ox = p.fit.x + (at.x + 0.5) * p.fit.w / kScreenW;
    const double oy = p.fit.y + (at.y + 0.5) * p.fit.h / kScreenH;
    SDL_WarpMouseInWindow(window_, static_cast<int>(ox * p.winW / std::max(p.outW, 1)),
                          static_cast<int>(oy * p.winH / std::max(p.outH, 1)));
  }

  void FocusLost() {
    if (!seamless_) {
      SetCaptured(false);
    } else if (buttons_ != 0) {
      // No button stays held down in a window that no longer has the pointer's buttons.
      buttons_ = 0;
      pointerInput_.Buttons(0);
    }
  }

  void SetIcon() {
    const WindowIcon& icon = options_.icon;
    if (icon.side <= 0 || icon.argb.size() != static_cast<std::size_t>(icon.side) * icon.side)
      return;
    // Enlarged by a whole factor, so that a window manager that shows it large keeps it sharp.
    const int factor = std::max(1, kIconSide / icon.side);
    const int side = icon.side * factor;
    std::vector<Uint32> pixels(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        pixels[static_cast<std::size_t>(y) * side + x] =
            icon.argb[static_cast<std::size_t>(y / factor) * icon.side + x / factor];
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), side, side, 32,
                                                              side * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  void HandleKey(const SDL_Keysym& k, bool repeat) {
    const WindowKey key = TranslateKey(k.sym, k.scancode, k.mod);
    switch (key.kind) {
      case WindowKey::kChar:
        PushKey(key.code);
        break;
      case WindowKey::kExtended:
        PushExtendedKey(key.code);
        break;
      case WindowKey::kTogglePointer:
        if (!repeat) TogglePointerMode();
        break;
      case WindowKey::kToggleFullscreen:
        if (!repeat) ToggleFullscreen();
        break;
      case WindowKey::kNone:
        break;
    }
  }

  static void HandleText(const char* text) {
    if (!TextTyped(SDL_GetModState())) return;
    for (const char* p = text; *p; ++p) {
      const auto ch = static_cast<unsigned char>(*p);
      if (ch >= 32 && ch < 127) PushKey(ch);
    }
  }

  void ToggleFullscreen() {
    StopPresenter();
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

  // What one present shows.
  struct Frame {
    std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(kScreenW * kScreenH);
    std::array<std::uint8_t, 16> palette{};
    PointerState pointer{};
  };

  // Takes the frame to present from the device (the main thread's own state).
  void Take(Frame& f) {
    shownGeneration_ = FrameGeneration();
    shownLook_ = LookOf(Pointer());
    std::memcpy(shownPalette_.data(), PaletteRegisters(), 16);
    dirty_ = false;
    std::memcpy(f.picture.data(), Framebuffer(), f.picture.size());
    f.palette = shownPalette_;
    f.pointer = Pointer();
  }

  // Renders and presents a frame taken before; on the thread that has the renderer.
  void Show(Frame& f) {
    ComposePointer(f.pointer, f.picture.data());
    int w, h;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PictureFit fit = FitPicture(w, h, options_.scaling);
    // Sharp scaling: the picture enlarged here by a whole factor, every pixel kept square, and
    // smoothed down to its size by the renderer. Without a texture of that size, straight to
    // that size.
    const bool enlarged = fit.smooth && Enlarged(fit.factor);
    Fill(enlarged ? enlarged_ : texture_, enlarged ? fit.factor : 1, f);
    const SDL_Rect dest{fit.x, fit.y, fit.w, fit.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, enlarged ? enlarged_ : texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
    ++g_framesPresented;
  }

  // The frame's picture coloured by its palette into a texture, each pixel k x k.
  static void Fill(SDL_Texture* texture, int k, const Frame& f) {
    Uint32 lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = 0xFF000000u | RgbOfColourValue(f.palette[i] & 0x3F);
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < kScreenH; ++y) {
      auto* first = static_cast<Uint8*>(pixels) + static_cast<std::size_t>(y) * k * pitch;
      auto* row = reinterpret_cast<Uint32*>(first);
      const std::uint8_t* src = f.picture.data() + y * kScreenW;
      for (int x = 0; x < kScreenW; ++x) {
        const Uint32 c = lut[src[x] & 15];
        for (int i = 0; i < k; ++i) row[x * k + i] = c;
      }
      for (int i = 1; i < k; ++i)
        std::memcpy(first + static_cast<std::size_t>(i) * pitch, row,
                    sizeof(Uint32) * kScreenW * k);
    }
    SDL_UnlockTexture(texture);
  }

  // The texture of the picture enlarged factor times, made when the factor changes and
  // smoothed when drawn; false when the renderer has none of that size.
  bool Enlarged(int factor) {
    if (enlargedFactor_ == factor) return enlarged_ != nullptr;
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    enlargedFactor_ = factor;
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  kScreenW * factor, kScreenH * factor);
    if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    return enlarged_ != nullptr;
  }

  void Present() {
    const bool changedPicture = FrameGeneration() != shownGeneration_;
    Take(frame_);
    Show(frame_);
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

  // ---- The presenting thread, while the solver runs. ----

  // Hands the renderer to a thread of its own.
  void StartPresenter() {
    // A GL context is current in one thread at a time: the thread makes it its own.
    if (SDL_GL_GetCurrentContext() != nullptr) SDL_GL_MakeCurrent(window_, nullptr);
    SDL_SetEventFilter(&HoldSizeEvents, this);
    presenterStop_ = frameWaiting_ = presenting_ = false;
    presenter_ = std::thread([this] { PresenterLoop(); });
  }

  // Takes the renderer back; a frame taken and not shown is presented again later.
  void StopPresenter() {
    if (!presenter_.joinable()) return;
    {
      std::lock_guard lock(presentMutex_);
      presenterStop_ = true;
    }
    presentCv_.notify_one();
    presenter_.join();
    SDL_SetEventFilter(nullptr, nullptr);
    if (frameWaiting_) dirty_ = true;
    if (sizeHeld_.exchange(false)) {
      // The renderer learns the window's size now (its event watch takes this event).
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
      e.window.windowID = SDL_GetWindowID(window_);
      SDL_GetWindowSize(window_, &e.window.data1, &e.window.data2);
      SDL_PushEvent(&e);
      dirty_ = true;
    }
  }

  // Gives the thread the frame to present; false while it is still busy with the last one.
  bool Submit() {
    std::lock_guard lock(presentMutex_);
    if (presenting_ || frameWaiting_) return false;
    Take(presenterFrame_);
    frameWaiting_ = true;
    presentCv_.notify_one();
    return true;
  }

  void PresenterLoop() {
    std::unique_lock lock(presentMutex_);
    for (;;) {
      presentCv_.wait(lock, [this] { return presenterStop_ || frameWaiting_; });
      if (presenterStop_) break;
      frameWaiting_ = false;
      presenting_ = true;
      lock.unlock();
      Show(presenterFrame_);
      lock.lock();
      presenting_ = false;
    }
    lock.unlock();
    if (SDL_GL_GetCurrentContext() != nullptr) SDL_GL_MakeCurrent(window_, nullptr);
  }

  // The event filter while the thread presents: a change of the window's size would reach the
  // renderer (its event watch) on the main thread; it is held back until the renderer is back.
  static int SDLCALL HoldSizeEvents(void* self, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                       e->window.event == SDL_WINDOWEVENT_RESIZED)) {
      static_cast<SdlBackend*>(self)->sizeHeld_ = true;
      return 0;
    }
    return 1;
  }

  const WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* enlarged_ = nullptr;  // the picture enlarged for sharp scaling
  int enlargedFactor_ = 0;           // its factor; 0 none made yet
  Uint64 start_ = SDL_GetTicks64();
  Uint64 lastPump_ = 0, lastPresent_ = 0, lastEvent_ = 0;
  std::FILE* latencyLog_ = std::getenv("ZERVINY_LATENCY_LOG")
                               ? std::fopen(std::getenv("ZERVINY_LATENCY_LOG"), "a")
                               : nullptr;
  Uint64 pressAt_ = 0;
  bool seamless_;  // the pointer mode: seamless, else captured by a click
  bool captured_ = false, dirty_ = true;
  bool waited_ = false;          // a Delay passed since the last poll
  Clock::time_point copyDue_{};  // when the last image copy's pace ends
  int buttons_ = 0;
  PointerInput pointerInput_;
  unsigned fastPolls_ = 0;
  double restX_ = 0, restY_ = 0;
  std::uint64_t shownGeneration_ = ~0ull;
  PointerLook shownLook_{};
  std::array<std::uint8_t, 16> shownPalette_{};
  Frame frame_;  // the main thread's

  std::thread presenter_;
  std::mutex presentMutex_;
  std::condition_variable presentCv_;
  // Under presentMutex_: the thread is to end, a frame waits for it, it is presenting one.
  bool presenterStop_ = false, frameWaiting_ = false, presenting_ = false;
  Frame presenterFrame_;               // the thread's, while frameWaiting_ or presenting_
  std::atomic<bool> sizeHeld_{false};  // a size event was held back from the renderer
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(WindowOptions options) {
  return std::make_unique<SdlBackend>(std::move(options));
}

std::string WindowOpenError() {
  return g_openError;
}

std::uint64_t WindowFramesPresented() {
  return g_framesPresented;
}

std::uint64_t WindowFastPollWorkNs() {
  return g_fastPollWorkNs;
}

}  // namespace platform
