// The solver in the real window: how much the window's input and presentation slow the search
// while the progress panel is open and the pointer moves. The same search, with the game's own
// panel as its hooks (progress numbers and the cancel test), runs on a headless machine and on
// the window, in turns; the pointer is moved by a stream of motion events meanwhile. Needs a
// display: run it under Xvfb (xvfb-run -a bench/bench_window) or on a desktop.
//   bench_window [ROUNDS]     (default 5)
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "game/solver_panel.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/cursors.h"
#include "shell/globals.h"
#include "shell/menu_state.h"
#include "shell/mouse.h"
#include "solver/search.h"

namespace {

using solver::WorkingBoard;

// The 37-hole board with the hole at (4, 2): about three million positions on one thread.
WorkingBoard Start() {
  const std::vector<std::string> rows = {"..ooo..", ".oo_oo.", "ooooooo", "ooooooo",
                                         "ooooooo", ".ooooo.", "..ooo.."};
  std::vector<Byte> cells;
  for (const std::string& r : rows)
    for (char c : r) cells.push_back(c == 'o' ? 1 : c == '_' ? 2 : 0);
  return WorkingBoard::FromCells(7, 7, cells);
}

// Moves the window's pointer to and fro by relative motion, about 500 events a second, as a
// hand on a mouse does.
class Hand {
 public:
  Hand()
      : thread_([this] {
          int step = 0;
          while (!stop_) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.xrel = (step / 100) % 2 == 0 ? 3 : -3;
            e.motion.yrel = (step / 70) % 2 == 0 ? 2 : -2;
            SDL_PushEvent(&e);
            ++step;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        }) {}
  ~Hand() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A press and a release of the left button: the window takes the first click as the capture
// of the pointer, so that motion reaches the mouse driver.
void CaptureClick() {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

// The screen as the game has it when the solver starts: a picture, the arrow shown in a range.
void PrepareScreen() {
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, 639, 479);
  DefRozsahX(1, 639);
  DefRozsahY(1, 479);
  NastavKurzor(320, 240);
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  ZobrazKurzor();
}

// The processor time of the calling thread, in seconds.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Times {
  double wall = 0, cpu = 0;  // elapsed, and the searching thread's own processor time
};

// One search with the panel open, under fast polling, as SearchForEnd runs it.
Times SolveWithPanel(const WorkingBoard& p) {
  solver::Options single;  // one thread, so that the times compare
  single.helpers = 0;
  SolverPanel panel;
  panel.TellResultsInit();
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = ThreadSeconds();
  {
    platform::FastPolling fast;
    solver::NajdiReseni(p, panel, single);
  }
  Times t;
  t.cpu = ThreadSeconds() - c0;
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  panel.TellResultsDestruct();
  return t;
}

// The cancel test alone, as fast as it goes for a while, with the panel open: how many polls
// a second. The window does fewer in the time its own work (events, frames) takes.
double PollsPerSecond(double seconds) {
  SolverPanel panel;
  panel.TellResultsInit();
  platform::FastPolling fast;
  bool q = false;
  std::uint64_t polls = 0;
  const auto t0 = std::chrono::steady_clock::now();
  double took = 0;
  do {
    for (int i = 0; i < 10000; ++i) panel.TestToQuit(q);
    polls += 10000;
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  } while (took < seconds);
  return static_cast<double>(polls) / took;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const WorkingBoard p = Start();
  std::vector<double> headless, window, headlessCpu, windowCpu, headlessPolls, windowPolls;
  std::uint64_t frames = 0, workNs = 0;
  double windowSeconds = 0;
  auto runHeadless = [&] {
    ResetGlobals();
    ResetMenuState();
    platform::StartHeadless(platform::Script{});
    Integer gd = 0, gm = 0;
    InitGraph(gd, gm, ".\\");
    PrepareScreen();
    headlessPolls.push_back(PollsPerSecond(2.0));
    const Times h = SolveWithPanel(p);
    headless.push_back(h.wall);
    headlessCpu.push_back(h.cpu);
  };
  auto runWindow = [&] {
    ResetGlobals();
    ResetMenuState();
    // The captured pointer, which the stream of relative motion moves.
    platform::StartMachine(platform::MakeSdlBackend({.capture = true}));
    Integer gd = 0, gm = 0;
    InitGraph(gd, gm, ".\\");
    if (GraphResult() != grOk) return false;
    PrepareScreen();
    CaptureClick();
    Integer b, x, y;
    for (int i = 0; i < 50; ++i) ZjistiKurzor(b, x, y);  // the window takes the capture
    {
      Hand hand;
      windowPolls.push_back(PollsPerSecond(2.0));
      const std::uint64_t f0 = platform::WindowFramesPresented();
      const std::uint64_t n0 = platform::WindowFastPollWorkNs();
      const Times w = SolveWithPanel(p);
      window.push_back(w.wall);
      windowCpu.push_back(w.cpu);
      frames += platform::WindowFramesPresented() - f0;
      workNs += platform::WindowFastPollWorkNs() - n0;
      windowSeconds += window.back();
    }
    platform::CurrentBackend().Close();
    return true;
  };
  for (int round = 0; round < rounds; ++round) {
    // The order alternates, so that a drift of the machine's load favours neither.
    if (round % 2 == 0) runHeadless();
    if (!runWindow()) {
      std::fprintf(stderr, "bench_window: no display\n");
      return 77;
    }
    if (round % 2 == 1) runHeadless();
    std::printf("round %d: headless %.3f s (processor %.3f s), window %.3f s (%.3f s)\n", round + 1,
                headless.back(), headlessCpu.back(), window.back(), windowCpu.back());
    std::fflush(stdout);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  auto line = [](const char* what, double h, double w) {
    std::printf("  %-34s headless %.3f s, window %.3f s (%+.1f %%)\n", what, h, w,
                100.0 * (w - h) / h);
  };
  std::printf("std37 hole 4,2, one thread, %d rounds; %.1f frames a second presented:\n", rounds,
              static_cast<double>(frames) / windowSeconds);
  // The window's own work on the searching thread (events taken, frames handed over), timed
  // by that thread's processor clock: what the window takes from the search itself, whatever
  // else the machine does meanwhile.
  std::printf("  %-34s %.1f ms a second of search (%.2f %%)\n", "window's work on the thread",
              1e-6 * static_cast<double>(workNs) / windowSeconds,
              1e-7 * static_cast<double>(workNs) / windowSeconds);
  line("elapsed, median", median(headless), median(window));
  line("elapsed, best", best(headless), best(window));
  line("search thread's processor, median", median(headlessCpu), median(windowCpu));
  line("search thread's processor, best", best(headlessCpu), best(windowCpu));
  // Each round's own ratio, which the load of the machine changes less than the times.
  std::vector<double> ratios;
  for (std::size_t i = 0; i < window.size(); ++i) ratios.push_back(window[i] / headless[i]);
  std::printf("  %-34s %+.1f %%\n", "elapsed, median of rounds' ratios",
              100.0 * (median(ratios) - 1.0));
  // The steadiest figure: the share of the searching thread's time that the window's own work
  // takes, from the cancel test's rate alone (2 s each, headless and in the window).
  std::vector<double> shares;
  for (std::size_t i = 0; i < windowPolls.size(); ++i)
    shares.push_back(1.0 - windowPolls[i] / headlessPolls[i]);
  std::printf("  %-34s %.2f %% (cancel tests a second: headless %.3g, window %.3g)\n",
              "window's share of the thread, median", 100.0 * median(shares), median(headlessPolls),
              median(windowPolls));
  return 0;
}
