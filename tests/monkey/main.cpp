// zerviny_monkey: the whole program played by seeded random input on the headless backend.
//   zerviny_monkey [--seed N] [--events N] [--require-all-screens] [--trace-from N]
//                  [--snap-after N] [--screens-to DIR] [--hang-seconds N]
//                  [--sabotage board|log|outside|file N]
// Sessions of RunProgram follow each other in a fresh scratch folder (emptied again every
// hundred sessions) until the events are used; after every event the invariants of
// invariants.cpp are checked. A broken invariant,
// a fatal end of the program, a crash or a hang is reported with the seed and the event, and
// the same seed and event count replay it exactly (add --trace-from to see the events that
// led there, --snap-after for the picture after one of them). --screens-to writes the
// picture of the first event on each screen, as the monkey recognised it; --sabotage makes a
// fault behind the program's back from event N on, to see that the checks report it.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "entry/program.h"
#include "monkey.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "shell/globals.h"
#include "shell/menu_state.h"

namespace monkey {
extern std::atomic<std::uint64_t> g_progress;
}

namespace {

using monkey::Screen;

std::uint64_t g_seed = 0;
// Sessions that share one folder: the saved files of one are the loads of the next.
constexpr std::uint64_t kFreshEvery = 100;

void OnCrash(int sig) {
  char head[96];
  const int n = std::snprintf(head, sizeof head, "\nmonkey: CRASH (signal %d), seed %llu, after ",
                              sig, static_cast<unsigned long long>(g_seed));
  if (n > 0) (void)!::write(2, head, static_cast<std::size_t>(n));
  const char* last = monkey::LastEvent();
  (void)!::write(2, last, std::strlen(last));
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// A program that stops polling never gives the monkey its turn again.
void Watchdog(unsigned seconds) {
  std::uint64_t seen = monkey::g_progress.load();
  unsigned still = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::uint64_t now = monkey::g_progress.load();
    still = now == seen ? still + 1 : 0;
    seen = now;
    if (still >= seconds) {
      std::fprintf(stderr, "\nmonkey: HANG (no poll for %u s), seed %llu, after %s", seconds,
                   static_cast<unsigned long long>(g_seed), monkey::LastEvent());
      std::_Exit(3);
    }
  }
}

bool ParseNumber(const char* text, std::uint64_t& out) {
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

int Usage() {
  std::fprintf(stderr,
               "usage: zerviny_monkey [--seed N] [--events N] [--require-all-screens]\n"
               "                      [--trace-from N] [--snap-after N] [--screens-to DIR]\n"
               "                      [--hang-seconds N] [--sabotage board|log|outside|file N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  monkey::Options options;
  bool requireAll = false;
  std::uint64_t hangSeconds = 120;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--require-all-screens") {
      requireAll = true;
      continue;
    }
    if (arg == "--screens-to" && i + 1 < argc) {
      options.screensDir = std::filesystem::absolute(argv[++i]).string();
      continue;
    }
    if (arg == "--sabotage" && i + 2 < argc) {
      options.sabotage = argv[++i];
      if (!ParseNumber(argv[++i], options.sabotageAt)) return Usage();
      continue;
    }
    std::uint64_t* target = arg == "--seed"           ? &options.seed
                            : arg == "--events"       ? &options.events
                            : arg == "--trace-from"   ? &options.traceFrom
                            : arg == "--snap-after"   ? &options.snapAt
                            : arg == "--hang-seconds" ? &hangSeconds
                                                      : nullptr;
    if (target == nullptr || i + 1 >= argc || !ParseNumber(argv[++i], *target)) return Usage();
  }
  g_seed = options.seed;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, OnCrash);
  std::thread(Watchdog, static_cast<unsigned>(hangSeconds)).detach();

  // A scratch folder of its own: root/d1/d2/work, the sessions' current directory.
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("zerviny-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(options.seed));
  const std::filesystem::path work = root / "d1" / "d2" / "work";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(work);
  std::filesystem::current_path(work);

  monkey::Checker checker;
  checker.Begin(root, work, home);
  monkey::Monkey m(options, checker);
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t sessions = 0;
  std::string failure;
  int quitRequests = 0;
  while (!m.Done() && failure.empty()) {
    // A long run starts afresh now and then, so that the folder does not fill up for good.
    if (sessions > 0 && sessions % kFreshEvery == 0) {
      for (const auto& e : std::filesystem::directory_iterator(work)) std::filesystem::remove(e);
      checker.ForgetFiles();
    }
    ResetGlobals();
    ResetMenuState();
    platform::CaptureConsole();
    const std::uint64_t budget = m.SessionBudget();
    checker.BeginSession();
    m.BeginSession(budget);
    platform::Script script;
    // Polls enough for the budget; the monkey asks to quit before they run out.
    const std::uint64_t polls = budget * 24 + 60000;
    script.steps.reserve(static_cast<std::size_t>(polls));
    for (std::uint64_t i = 0; i < polls; ++i) script.Call([&m] { m.Tick(); });
    int code = -1;
    bool returned = false;
    try {
      returned = platform::RunHeadless(std::move(script), [&] { code = RunProgram(); });
      failure = checker.AtSessionEnd(returned, code);
    } catch (const monkey::Broken& b) {
      failure = b.what;
    } catch (const std::exception& e) {
      failure = std::string("an exception escaped the program: ") + e.what();
    }
    if (m.QuitRequested()) ++quitRequests;
    ++sessions;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("monkey: seed %llu, %llu events, %llu polls, %llu sessions, %.1f s, %.0f events/s\n",
              static_cast<unsigned long long>(options.seed),
              static_cast<unsigned long long>(m.events()),
              static_cast<unsigned long long>(m.ticks()), static_cast<unsigned long long>(sessions),
              seconds, seconds > 0 ? static_cast<double>(m.events()) / seconds : 0.0);
  std::printf("screens (events on each):");
  for (int s = 0; s < monkey::kScreenCount; ++s)
    std::printf(" %s %llu", monkey::ScreenName(static_cast<Screen>(s)),
                static_cast<unsigned long long>(m.perScreen()[static_cast<std::size_t>(s)]));
  std::printf("\n");
  const monkey::Milestones& ms = checker.milestones();
  std::printf(
      "milestones: boards saved %d, games saved %d, boards loaded %d, games loaded %d, "
      "solver lines found %d, quits confirmed %d, quit requests %d\n",
      ms.boardsSaved, ms.gamesSaved, ms.boardsLoaded, ms.gamesLoaded, ms.solverLines,
      ms.quitConfirmed, quitRequests);
  std::printf("digest: %016llx\n",
              static_cast<unsigned long long>(m.Digest() ^ (checker.Digest() * 31)));

  std::filesystem::current_path(home);
  if (!failure.empty()) {
    const std::string picture = "monkey-failure-" + std::to_string(options.seed) + ".png";
    platform::SnapshotPng((home / picture).string(), true);
    std::printf("monkey: FAILURE, seed %llu, after event %llu (on %s): %s\n",
                static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(m.events()), monkey::ScreenName(m.LastScreen()),
                failure.c_str());
    std::printf("the last events:\n");
    for (const std::string& line : m.Recent()) std::printf("  %s\n", line.c_str());
    std::printf("replay: zerviny_monkey --seed %llu --events %llu --trace-from %llu\n",
                static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(m.events()),
                static_cast<unsigned long long>(m.events() > 50 ? m.events() - 50 : 0));
    if (options.sabotage.empty()) {
      std::printf("picture: %s; the folder is kept: %s\n", (home / picture).c_str(), work.c_str());
    } else {
      std::filesystem::remove_all(root);  // a fault made on purpose
      std::filesystem::remove(home / picture);
    }
    return 1;
  }
  std::filesystem::remove_all(root);
  if (requireAll) {
    std::string missing;
    for (Screen s : monkey::RequiredScreens())
      if (m.perScreen()[static_cast<std::size_t>(s)] == 0)
        missing += std::string(" ") + monkey::ScreenName(s);
    if (ms.boardsSaved == 0) missing += " (a board saved)";
    if (ms.gamesSaved == 0) missing += " (a game saved)";
    if (!missing.empty()) {
      std::printf("monkey: not reached:%s\n", missing.c_str());
      return 1;
    }
  }
  return 0;
}
