// The emulated PC as a whole: which backend it runs on, and the polling that gives the backend
// its turn. Every test starts a fresh headless machine; the game binary starts the sdl one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Where pixels go and input comes from.
class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the display; false when there is none (InitGraph then reports grNotDetected).
  virtual bool Open() = 0;
  // Closes the display.
  virtual void Close() = 0;
  // A poll of the program (mouse, keyboard): take pending input, present when due, and pace
  // a waiting loop unless fast polling is on.
  virtual void Poll() = 0;
  // Passes ms milliseconds (Delay), taking input and presenting meanwhile.
  virtual void Wait(unsigned ms) = 0;
  // Milliseconds since the backend started.
  virtual std::uint64_t Now() = 0;
  // The pace of one PutImage (about 2 ms): the backend waits or advances its clock.
  virtual void ImageCopied() = 0;
};

// Replaces the machine with a fresh one on the given backend: a cleared framebuffer, the
// default palette and drawing state, an empty key buffer, a reset mouse driver, and the
// current directory as the game's folder (dos::OpenFolder).
void StartMachine(std::unique_ptr<Backend> backend);
// The backend in use; a default headless one (empty script) before any StartMachine.
Backend& CurrentBackend();

// Thrown by a poll when the window was closed or the process got SIGTERM: the program ends
// as a confirmed quit does (the move log is closed and deleted, exit code 0).
struct QuitRequested {};
// Asks the next poll to throw QuitRequested (the SIGTERM handler and the window close).
void RequestQuit();

// Called by every poll of the program (ZjistiKurzor's driver call, KeyPressed, ReadKey).
void PollPoint();

// While a FastPolling object lives, polls do not pace themselves and take window events only
// every few milliseconds: the solver's cancel test polls once per explored move.
class FastPolling {
 public:
  FastPolling();
  ~FastPolling();
  FastPolling(const FastPolling&) = delete;
  FastPolling& operator=(const FastPolling&) = delete;
};
bool FastPollingOn();

// ---- The headless backend: no window, virtual time, scripted input. ----

// Thrown by a poll when the script has run out: a screen still waiting for input ends there.
struct ScriptEnded {};

// One scripted input step. Steps run in order, at most one per poll; a Wait step holds the
// following steps back until that much virtual time has passed. A button change (Press,
// Release) waits for a poll of the pointer, so that the screen reading it sees every change.
struct Step {
  enum Kind { kMove, kMoveBy, kPress, kRelease, kKey, kExtKey, kWait, kCall } kind;
  int a = 0, b = 0;
  std::function<void()> call;
};

class Script {
 public:
  Script& Move(int x, int y);                  // warp the pointer to (x, y) (clamped to the ranges)
  Script& MoveBy(int mickeysX, int mickeysY);  // relative motion in mickeys
  Script& Press(int buttons = 1);              // set the button bits (1 left, 2 right, 3 both)
  Script& Release();                           // all buttons up
  Script& Click(int x, int y, int buttons = 1);  // move, press, release
  Script& Key(char ch);                          // an ordinary key
  Script& Keys(const std::string& text);         // several ordinary keys, one step each
  Script& ExtKey(std::uint8_t scanCode);         // an extended key: 0 then the scan code
  Script& Wait(unsigned ms);                     // let virtual time pass
  Script& Call(std::function<void()> fn);        // run a check (or anything) at this point
  std::vector<Step> steps;
};

struct HeadlessOptions {
  bool display = true;       // false: InitGraph fails as with no graphics adapter
  unsigned pollMs = 1;       // virtual time that one paced poll takes
  unsigned imageCopyMs = 2;  // virtual time of one PutImage
};

// Starts a fresh headless machine running the script.
void StartHeadless(Script script, HeadlessOptions options = {});
// Runs fn on a fresh headless machine with the script; returns true when fn returned, false
// when the script ran out first (fn was still waiting for input).
bool RunHeadless(Script script, const std::function<void()>& fn, HeadlessOptions options = {});
// Steps of the current script not yet taken.
std::size_t PendingSteps();

// Writes the presented picture (palette applied, with the pointer if withPointer) as a PNG.
bool SnapshotPng(const std::string& path, bool withPointer = false);
// The presented picture as 0x00RRGGBB values, kScreenW * kScreenH.
std::vector<std::uint32_t> PresentedRgb(bool withPointer = false);

}  // namespace platform
