// A deterministic monkey: the whole program, from the title on, on the headless backend,
// played by random input that one seed fixes, with the program's invariants checked after
// every event. Sessions follow each other in one scratch folder until the event budget is
// used: a session ends by the quit dialog or by the monkey's quit request (a window close).
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/types.h"

namespace monkey {

// ---- Randomness: std::mt19937_64, whose sequence the standard fixes, drawn from in ways of
// our own (the library's distributions differ between standard libraries). ----
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t Next() { return engine_(); }
  int Int(int lo, int hi);  // lo..hi, both included
  bool Chance(int percent);
  // An index into weights, drawn in proportion to them.
  int Weighted(const std::vector<int>& weights);

 private:
  std::mt19937_64 engine_;
};

// ---- Screens ----
// Editor and Overview are modes of Menu and Replay: the editing controls held down, the move
// overview's arrows on the board.
enum class Screen {
  kUnknown,
  kTitle,
  kMenu,
  kEditor,
  kGame,
  kSolver,
  kEndOfGame,
  kReplay,
  kOverview,
  kSave,
  kOverwrite,
  kLoad,
  kMessage,
  kQuit,
  kCount
};
constexpr int kScreenCount = static_cast<int>(Screen::kCount);
const char* ScreenName(Screen s);
// The screens a long run has to reach.
const std::vector<Screen>& RequiredScreens();

// The screen on display, from the pointer's range (every dialog confines the pointer to a
// rectangle of its own) and, where ranges are shared, a few pixels that only that screen
// draws (screens.cpp).
Screen Recognise();
// The mode within a screen: the editor while an editing control of the menu is held, the
// overview while its arrows are on the replay's board.
Screen Refine(Screen base);

// ---- Input ----
struct Action {
  enum Kind { kMove, kMoveBy, kButtons, kKey, kExtKey, kIdle, kQuit } kind;
  int a = 0, b = 0;
  int gap = 1;  // polls to let pass after it
};
std::string Describe(const Action& a);

// Appends the steps of one gesture on screen s (gestures.cpp). A gesture is a few events: a
// click, a drag, a typed name; it is biased toward the controls of that screen.
void PlanGesture(Screen s, Random& r, std::deque<Action>& out);

// ---- Invariants ----
// What the program holds between two events, as the checks saw it last.
struct Snapshot {
  int w = 0, h = 0, size = 0, knob = 0;
  std::vector<Byte> cells;
  std::vector<Integer> records;  // the move log, all of it
  int position = 0;              // PoziceZaznam
  bool suspended = false;
};

struct Milestones {
  int boardsSaved = 0, gamesSaved = 0, boardsLoaded = 0, gamesLoaded = 0;
  int solverLines = 0, quitConfirmed = 0, quitRequested = 0;
};

// The checks after every event: the folder, the files saved, the move log against the board
// (invariants.cpp). Each returns an empty string when everything holds, else what does not.
class Checker {
 public:
  // root holds the nested folders down to work, the current directory of the sessions.
  void Begin(const std::filesystem::path& root, const std::filesystem::path& work,
             const std::filesystem::path& home);
  void BeginSession();
  // The folder was emptied.
  void ForgetFiles() {
    files_.clear();
    folderTime_ = {};
  }
  std::string AfterEvent(Screen previous, Screen now);
  // The session is over: RunProgram returned code (returned false: the script ran out).
  std::string AtSessionEnd(bool returned, int code);
  // Nothing new beside the game's folder and its parents (BesideFolder), nor in the root
  // folder or where the monkey was started.
  std::string OutsideFolder();
  std::string BesideFolder();
  const Milestones& milestones() const { return milestones_; }
  std::uint64_t Digest() const { return digest_; }
  // The next check compares the board with the log: it is not suspended (after "+-"), nor
  // about to be, "+-" having been pressed since the last check.
  bool Following() const;

 private:
  struct Seen {
    std::uint64_t ino = 0;
    std::int64_t size = 0, mtime = 0;
  };
  std::string CheckFolder(Screen previous);
  std::string CheckSaved(const std::string& name, const std::vector<Byte>& bytes, bool game);
  std::string CheckState(Screen now);
  std::string CheckLoaded(Screen previous);

  std::filesystem::path root_, work_, home_;
  std::string way_[3];  // root, root/d1, root/d1/d2
  struct timespec wayTimes_[3] = {};
  struct timespec folderTime_ = {};
  std::vector<std::string> outsideBefore_;
  std::map<std::string, Seen> files_;  // the saved files, by name as on disk
  std::vector<Integer> log_;
  bool logExists_ = false;
  Snapshot last_, now_;
  bool lastPlusMinus_ = false;
  bool suspended_ = false;
  std::uint64_t checks_ = 0;
  Milestones milestones_;
  std::uint64_t digest_ = 1469598103934665603ull;
};

// The position the move log makes from the full board of a shape: record 0 empties a hole
// with a peg, each pair after it is a legal jump. Replays upto records into cells (the shape
// on entry) and checks the rest as redo history; empty when all of it is legal.
std::string ReplayLog(int w, int h, const std::vector<Integer>& records, std::size_t upto,
                      std::vector<Byte>& cells);

// ---- The monkey ----
struct Options {
  std::uint64_t seed = 1;
  std::uint64_t events = 100000;
  std::uint64_t traceFrom = UINT64_MAX;  // print every event from this one on
  std::uint64_t snapAt = UINT64_MAX;     // write the picture after this event
  std::string screensDir;                // write the picture of each screen's first event
  // A fault made on purpose at the first chance from this event on (the checks' own test):
  // "board" a peg taken off behind the log's back, "log" a record appended that names no
  // cell, "outside" a file made beside the game's folder, "file" the standard board cut short.
  std::string sabotage;
  std::uint64_t sabotageAt = 0;
};

// Thrown from a poll when an invariant is broken: it ends the run.
struct Broken {
  std::string what;
};

class Monkey {
 public:
  Monkey(const Options& options, Checker& checker);
  // Called by every poll of the program (a Call step of the script).
  void Tick();
  // A session starts: at most budget events, then the quit request.
  void BeginSession(std::uint64_t budget);
  bool Done() const { return events_ >= options_.events; }
  std::uint64_t events() const { return events_; }
  std::uint64_t ticks() const { return ticks_; }
  std::uint64_t SessionBudget();
  const std::array<std::uint64_t, kScreenCount>& perScreen() const { return perScreen_; }
  Screen LastScreen() const { return lastScreen_; }
  // The last events, oldest first.
  std::vector<std::string> Recent() const;
  std::uint64_t Digest() const { return digest_; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  void Apply(const Action& a);
  bool Sabotage(const std::string& kind);
  void Note(const Action& a, Screen s);

  Options options_;
  Checker& checker_;
  Random random_;
  std::deque<Action> plan_;
  Screen planScreen_ = Screen::kUnknown;
  Screen lastScreen_ = Screen::kUnknown;
  int wait_ = 0;
  int buttonWaits_ = 0;
  int buttons_ = 0;
  std::uint64_t ticks_ = 0, events_ = 0, sessionEnd_ = 0;
  std::uint64_t solverTicks_ = 0;
  bool quitRequested_ = false;
  bool sabotaged_ = false;
  std::array<std::uint64_t, kScreenCount> perScreen_{};
  std::array<bool, kScreenCount> pictured_{};
  std::array<std::string, 32> recent_;
  std::uint64_t digest_ = 1469598103934665603ull;
};

// Set for the crash and hang reports: the last event, as text.
void SetLastEvent(const std::string& line);
const char* LastEvent();

}  // namespace monkey
