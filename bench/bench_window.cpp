// The solver in the real window: how much the window's input and presentation slow the search
// while the progress panel is open and the pointer moves. The same search, with the game's own
// panel as its hooks (progress numbers and the cancel test), runs on a headless machine and on
// the window, in turns; the pointer is moved by a stream of motion events meanwhile. Needs a
// display: run it under Xvfb (xvfb-run -a bench/bench_window) or on a desktop.
//   bench_window [ROUNDS]     (default 5)
#include <SDL.h>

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

// One search with the panel open, under fast polling, as SearchForEnd runs it.
double SolveWithPanel(const WorkingBoard& p) {
  solver::Options single;  // one thread, so that the times compare
  single.helpers = 0;
  SolverPanel panel;
  panel.TellResultsInit();
  const auto t0 = std::chrono::steady_clock::now();
  {
    platform::FastPolling fast;
    solver::NajdiReseni(p, panel, single);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  panel.TellResultsDestruct();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const WorkingBoard p = Start();
  std::vector<double> headless, window;
  std::uint64_t frames = 0;
  double windowSeconds = 0;
  for (int round = 0; round < rounds; ++round) {
    ResetGlobals();
    ResetMenuState();
    platform::StartHeadless(platform::Script{});
    Integer gd = 0, gm = 0;
    InitGraph(gd, gm, ".\\");
    PrepareScreen();
    headless.push_back(SolveWithPanel(p));

    ResetGlobals();
    ResetMenuState();
    platform::StartMachine(platform::MakeSdlBackend());
    InitGraph(gd, gm, ".\\");
    if (GraphResult() != grOk) {
      std::fprintf(stderr, "bench_window: no display\n");
      return 77;
    }
    PrepareScreen();
    CaptureClick();
    Integer b, x, y;
    for (int i = 0; i < 50; ++i) ZjistiKurzor(b, x, y);  // the window takes the capture
    {
      Hand hand;
      const std::uint64_t f0 = platform::WindowFramesPresented();
      window.push_back(SolveWithPanel(p));
      frames += platform::WindowFramesPresented() - f0;
      windowSeconds += window.back();
    }
    platform::CurrentBackend().Close();
    std::printf("round %d: headless %.3f s, window %.3f s\n", round + 1, headless.back(),
                window.back());
    std::fflush(stdout);
  }
  std::sort(headless.begin(), headless.end());
  std::sort(window.begin(), window.end());
  const double h = headless[headless.size() / 2], w = window[window.size() / 2];
  std::printf(
      "std37 hole 4,2, one thread, %d rounds (medians): headless %.3f s, window %.3f s "
      "(%+.1f %%); best %.3f s and %.3f s (%+.1f %%); %.1f frames a second presented\n",
      rounds, h, w, 100.0 * (w - h) / h, headless.front(), window.front(),
      100.0 * (window.front() - headless.front()) / headless.front(),
      static_cast<double>(frames) / windowSeconds);
  return 0;
}
