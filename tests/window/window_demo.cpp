// A small program for the window harness: draws a fixed picture, shows the arrow pointer,
// paints where the left button is held, and draws a mark for every key; M opens a message
// box. Esc ends it with exit code 3, a closed window (or SIGTERM) with 0.
//
//   window_demo [--capture]                      in a real window (--capture: the pointer
//                                                captured by a click, not seamless)
//   window_demo --headless OUT.png --scale S [--capture] STEPS...
//                                                the same program headless, fed the harness's
//                                                steps, its last picture written to OUT.png
//   window_demo --measure-polls                  in a real window: prints what a paced poll and a
//                                                fast poll (the solver's cancel test) cost
// The steps are the harness's (steps.h).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/cursors.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "steps.h"
#include "ui/message.h"

namespace {

void Fill(int x1, int y1, int x2, int y2, Word colour) {
  SetFillStyle(SolidFill, colour);
  Bar(x1, y1, x2, y2);
}

int Demo() {
  Integer gd = 0, gm = 0;
  InitGraph(gd, gm, ".\\");
  if (GraphResult() != grOk) return 2;
  for (int c = 0; c < 16; ++c) Fill(20 + c * 38, 20, 52 + c * 38, 80, c);
  for (int i = 0; i < 200; ++i) PutPixel(20 + i * 3, 100 + (i * i) % 60, 14);
  Fill(100, 200, 539, 420, 1);
  Fill(110, 210, 529, 410, 7);
  SetPaletteRegister(7, 55);  // shown in the window through the palette

  DefRozsahX(103, 537);
  DefRozsahY(43, 437);
  NastavKurzor(200, 140);
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  ZobrazKurzor();
  int marks = 0;
  for (;;) {
    Poll();
    if (G().Stisk == 1) {
      ZhasniKurzor();
      Fill(G().Hor - 1, G().Ver - 1, G().Hor + 1, G().Ver + 1, 4);
      ZobrazKurzor();
    }
    if (!KeyPressed()) continue;
    const char ch = ReadKey();
    if (ch == 27) return 3;
    if (ch == 'm') {  // the kit's message box, drawn with the stroked font
      Zprava("ZPRAVA Z OKNA", "Enter ji zavre");
      continue;
    }
    const Byte code = ch ? static_cast<Byte>(ch) : static_cast<Byte>(ReadKey());
    ZhasniKurzor();
    const int x = 120 + (marks % 20) * 20, y = 220 + (marks / 20) * 20;
    Fill(x, y, x + 14, y + 14, ch ? code % 16 : 15 - code % 16);
    if (!ch) Fill(x + 5, y + 5, x + 9, y + 9, 0);  // extended keys get a hole
    ZobrazKurzor();
    ++marks;
  }
}

int Headless(const std::string& out, double scale, bool capture,
             const std::vector<std::string>& steps) {
  int code = -1;
  if (platform::RunHeadless(window_steps::ScriptOf(scale, capture, steps), [&] { code = Demo(); }))
    return code;
  return platform::SnapshotPng(out, true) ? 0 : 1;
}

void OnTerminate(int) {
  platform::RequestQuit();
}

int MeasurePolls() {
  Integer gd = 0, gm = 0;
  InitGraph(gd, gm, ".\\");
  if (GraphResult() != grOk) return 2;
  using Clock = std::chrono::steady_clock;
  auto perPoll = [](int n, auto poll) {
    const auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) poll();
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / n;
  };
  const double paced = perPoll(500, [] { KeyPressed(); });
  double fast;
  {
    platform::FastPolling on;
    fast = perPoll(5'000'000, [] { KeyPressed(); });
  }
  // The title's star: 421 copies of a 29 x 30 image.
  std::vector<std::uint8_t> star(ImageSize(100, 92, 128, 121));
  GetImage(100, 92, 128, 121, star.data());
  int inter = 0;
  const double copy = perPoll(421, [&] { PutImage(97 + ++inter, 92, star.data(), CopyPut); });
  std::printf("paced poll: %.3f ms, fast poll: %.1f ns, image copy: %.3f ms\n", paced / 1e6, fast,
              copy / 1e6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 4 && args[0] == "--headless" && args[2] == "--scale") {
    const bool capture = args.size() > 4 && args[4] == "--capture";
    return Headless(args[1], std::stod(args[3]), capture,
                    {args.begin() + (capture ? 5 : 4), args.end()});
  }
  std::signal(SIGTERM, OnTerminate);
  platform::WindowOptions window;
  window.capture = args.size() == 1 && args[0] == "--capture";
  platform::StartMachine(platform::MakeSdlBackend(window));
  const bool measure = args.size() == 1 && args[0] == "--measure-polls";
  int code;
  try {
    code = measure ? MeasurePolls() : Demo();
  } catch (const platform::QuitRequested&) {
    code = 0;
  }
  platform::CurrentBackend().Close();
  return code;
}
