// The monkey's turn at every poll of the program: it lets the gaps between its events pass,
// plans the next gesture for the screen it sees, checks the outcome of its last event, and
// then gives the program one event: a pointer move or motion, a button change (in a pointer
// poll only, so that the screen reading the pointer sees every change), a key, or the quit
// request that a closed window makes.
#include "monkey.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "movelog/log.h"
#include "platform/devices.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "shell/globals.h"

namespace monkey {
namespace {

// Polls of the solver's panel before the monkey cancels the search itself. The solver's
// cancel test reaches the backend once in 16 of its polls, about every 8 positions: the
// search stays well below the 30000 positions after which helper threads would join it,
// and with them timing (the polls a search makes would then depend on the helpers' pace).
constexpr std::uint64_t kSolverPatience = 1800;
// Polls kept in hand at the end of a session's script for the quit request to land.
constexpr std::size_t kReserve = 10000;

char g_lastEvent[512] = "no event yet\n";

}  // namespace

std::atomic<std::uint64_t> g_progress{0};

int Random::Int(int lo, int hi) {
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>(Next() % span);
}

bool Random::Chance(int percent) {
  return Int(0, 99) < percent;
}

int Random::Weighted(const std::vector<int>& weights) {
  int total = 0;
  for (int w : weights) total += w;
  int pick = Int(0, total - 1);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (pick < weights[i]) return static_cast<int>(i);
    pick -= weights[i];
  }
  return static_cast<int>(weights.size()) - 1;
}

std::string Describe(const Action& a) {
  char text[96];
  switch (a.kind) {
    case Action::kMove:
      std::snprintf(text, sizeof text, "move to (%d, %d)", a.a, a.b);
      break;
    case Action::kMoveBy:
      std::snprintf(text, sizeof text, "motion by (%d, %d) mickeys", a.a, a.b);
      break;
    case Action::kButtons:
      std::snprintf(text, sizeof text, "buttons %d", a.a);
      break;
    case Action::kKey:
      if (a.a >= 32 && a.a < 127) {
        std::snprintf(text, sizeof text, "key '%c' (%d)", a.a, a.a);
      } else {
        std::snprintf(text, sizeof text, "key %d", a.a);
      }
      break;
    case Action::kExtKey:
      std::snprintf(text, sizeof text, "extended key 0,%d", a.a);
      break;
    case Action::kIdle:
      std::snprintf(text, sizeof text, "idle %d polls", a.gap);
      break;
    case Action::kQuit:
      std::snprintf(text, sizeof text, "quit request (window closed)");
      break;
  }
  return text;
}

void SetLastEvent(const std::string& line) {
  std::snprintf(g_lastEvent, sizeof g_lastEvent, "%s\n", line.c_str());
}

const char* LastEvent() {
  return g_lastEvent;
}

Monkey::Monkey(const Options& options, Checker& checker)
    : options_(options), checker_(checker), random_(options.seed) {}

std::uint64_t Monkey::SessionBudget() {
  const std::uint64_t left = options_.events - events_;
  return std::min<std::uint64_t>(left, static_cast<std::uint64_t>(random_.Int(2000, 20000)));
}

void Monkey::BeginSession(std::uint64_t budget) {
  plan_.clear();
  wait_ = 0;
  buttonWaits_ = 0;
  buttons_ = 0;
  solverTicks_ = 0;
  quitRequested_ = false;
  planScreen_ = Screen::kUnknown;
  lastScreen_ = Screen::kTitle;
  sessionEnd_ = events_ + budget;
}

void Monkey::Tick() {
  ++ticks_;
  g_progress.store(ticks_, std::memory_order_relaxed);
  const Screen base = Recognise();
  solverTicks_ = base == Screen::kSolver ? solverTicks_ + 1 : 0;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // A gesture is for the screen it was planned on: what is left of it when another screen
  // has come up is dropped (a button may stay held into the new screen).
  if (!plan_.empty() && base != planScreen_) plan_.clear();
  // The session's last step: its events are used, or its script is running out.
  if (events_ >= sessionEnd_ || platform::PendingSteps() < kReserve) {
    plan_.clear();
    plan_.push_back({Action::kQuit});
  }
  if (plan_.empty()) {
    planScreen_ = base;
    // Now and then the window is closed, wherever the program is; more often while the solver
    // searches, whose helper threads must stop with it.
    if (random_.Int(0, base == Screen::kSolver ? 199 : 19999) == 0) {
      plan_.push_back({Action::kQuit});
    } else if (solverTicks_ > kSolverPatience) {
      plan_.push_back({Action::kKey, 27});
    } else {
      PlanGesture(base, random_, plan_);
    }
  }
  const Action a = plan_.front();
  if (a.kind == Action::kIdle) {
    plan_.pop_front();
    wait_ = a.gap;
    return;
  }
  // A screen that reads no pointer (the title) gets its button change anyway, late.
  if (a.kind == Action::kButtons && !platform::InPointerPoll() && ++buttonWaits_ < 16) return;
  buttonWaits_ = 0;
  plan_.pop_front();

  // The outcome of the previous event, before the next one.
  const Screen s = Refine(base);
  if (!options_.sabotage.empty() && !sabotaged_ && events_ >= options_.sabotageAt)
    sabotaged_ = Sabotage(options_.sabotage);
  std::string broken = checker_.AfterEvent(lastScreen_, s);
  if (!broken.empty()) throw Broken{broken};
  if (events_ == options_.snapAt) {
    const std::string name =
        "monkey-" + std::to_string(options_.seed) + "-" + std::to_string(events_) + ".png";
    platform::SnapshotPng(name, true);
  }
  if (!options_.screensDir.empty() && !pictured_[static_cast<std::size_t>(s)]) {
    pictured_[static_cast<std::size_t>(s)] = true;
    platform::SnapshotPng(options_.screensDir + "/" + ScreenName(s) + ".png", true);
  }
  Apply(a);
  if (a.kind == Action::kQuit) return;
  ++events_;
  ++perScreen_[static_cast<std::size_t>(s)];
  Note(a, s);
  lastScreen_ = s;
  wait_ = a.gap;
}

// Faults made on purpose behind the program's back, to see that the checks report them.
bool Monkey::Sabotage(const std::string& kind) {
  Globals& g = G();
  const bool running = g.Pole != nullptr && platform::PaletteRegisters()[7] == 55;
  if (kind == "board") {
    if (!running || g.ZmenaPole || !checker_.Following()) return false;
    for (Byte& c : g.Pole->cells)
      if (c == 1) {
        c = 2;
        return true;
      }
    return false;
  }
  if (kind == "log") {
    // Only where the checker compares the log with the board (until it follows the game
    // again, a log that ends in half a move would keep it from ever looking), and once the
    // starting hole is chosen (before, the broken record would be taken for it).
    if (!running || g.ZmenaPole || !checker_.Following() || g.PoziceZaznam == 0) return false;
    const int fd = ::open(kMoveLogName, O_WRONLY | O_APPEND);
    if (fd < 0) return false;
    const unsigned char record[2] = {0x0F, 0x27};  // 9999, no cell of any board
    const bool written = ::write(fd, record, 2) == 2;
    ::close(fd);
    return written;
  }
  if (kind == "outside") {
    const int fd = ::open("../STRAY.POL", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
  if (kind == "file") {
    return running && ::truncate("Standart.pol", 3) == 0;
  }
  throw Broken{"no such sabotage: " + kind};
}

void Monkey::Apply(const Action& a) {
  switch (a.kind) {
    case Action::kMove:
      platform::MouseWarp(a.a, a.b);
      break;
    case Action::kMoveBy:
      platform::MouseMotion(a.a, a.b);
      break;
    case Action::kButtons:
      buttons_ = a.a;
      platform::MouseButtons(a.a);
      break;
    case Action::kKey:
      platform::PushKey(static_cast<Byte>(a.a));
      break;
    case Action::kExtKey:
      platform::PushExtendedKey(static_cast<Byte>(a.a));
      break;
    case Action::kQuit:
      quitRequested_ = true;
      platform::RequestQuit();
      break;
    case Action::kIdle:
      break;
  }
  for (int v : {static_cast<int>(a.kind), a.a, a.b})
    for (int i = 0; i < 4; ++i) {
      digest_ ^= static_cast<std::uint64_t>((v >> (8 * i)) & 0xFF);
      digest_ *= 1099511628211ull;
    }
}

void Monkey::Note(const Action& a, Screen s) {
  char line[160];
  std::snprintf(line, sizeof line, "event %llu on %s: %s", static_cast<unsigned long long>(events_),
                ScreenName(s), Describe(a).c_str());
  recent_[events_ % recent_.size()] = line;
  SetLastEvent(line);
  if (events_ >= options_.traceFrom) std::printf("%s\n", line);
}

std::vector<std::string> Monkey::Recent() const {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= recent_.size(); ++i) {
    const std::string& line = recent_[(events_ + i) % recent_.size()];
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

}  // namespace monkey
