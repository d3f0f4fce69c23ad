// A small program for the window harness: draws a fixed picture, shows the arrow pointer,
// paints where the left button is held, and draws a mark for every key. Esc ends it with
// exit code 3, a closed window (or SIGTERM) with 0.
//
//   window_demo                                  in a real window
//   window_demo --headless OUT.png --scale S STEPS...
//                                                the same program headless, fed the harness's
//                                                steps, its last picture written to OUT.png
//   window_demo --measure-polls                  in a real window: prints what a paced poll and a
//                                                fast poll (the solver's cancel test) cost
// Steps: click, press, release, wait:MS, move:DX,DY (window pixels), key:NAME (an xdotool key
// name; ctrl+F10 releases the mouse).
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
    const Byte code = ch ? static_cast<Byte>(ch) : static_cast<Byte>(ReadKey());
    ZhasniKurzor();
    const int x = 120 + (marks % 20) * 20, y = 220 + (marks / 20) * 20;
    Fill(x, y, x + 14, y + 14, ch ? code % 16 : 15 - code % 16);
    if (!ch) Fill(x + 5, y + 5, x + 9, y + 9, 0);  // extended keys get a hole
    ZobrazKurzor();
    ++marks;
  }
}

// xdotool key names that the harness uses, as the keys they give.
void AddKey(platform::Script& s, const std::string& name) {
  using namespace platform::scan;
  struct Named {
    const char* name;
    int ch;
    Byte ext;
  };
  static const Named kNames[] = {
      {"Return", 13, 0},  {"Escape", 27, 0},  {"BackSpace", 8, 0}, {"space", ' ', 0},
      {"Up", 0, Up},      {"Down", 0, Down},  {"Left", 0, Left},   {"Right", 0, Right},
      {"Home", 0, Home},  {"End", 0, End},    {"Prior", 0, PgUp},  {"Next", 0, PgDn},
      {"Insert", 0, Ins}, {"Delete", 0, Del}, {"F1", 0, F1},       {"F10", 0, F10},
  };
  for (const Named& n : kNames) {
    if (name != n.name) continue;
    if (n.ext)
      s.ExtKey(n.ext);
    else
      s.Key(static_cast<char>(n.ch));
    return;
  }
  if (name.size() == 5 && name.rfind("alt+", 0) == 0 && name[4] >= 'a' && name[4] <= 'z') {
    s.ExtKey(AltLetter[name[4] - 'a']);
  } else if (name.size() == 1) {
    s.Key(name[0]);
  } else {
    std::fprintf(stderr, "window_demo: unknown key %s\n", name.c_str());
    std::exit(64);
  }
}

int Headless(const std::string& out, double scale, const std::vector<std::string>& steps) {
  platform::Script s;
  // As the window does: the first click captures the mouse and is not the program's; while
  // the mouse is free its motion and buttons do not reach the program; hand motion is
  // divided by the window's scale.
  bool captured = false;
  double restX = 0, restY = 0;
  for (const std::string& step : steps) {
    if (step == "click") {
      if (captured) s.Press(1).Release();
      captured = true;
    } else if (step == "press" || step == "release") {
      if (captured && step == "press") s.Press(1);
      if (captured && step == "release") s.Release();
    } else if (step == "key:ctrl+F10") {
      captured = false;
    } else if (step.rfind("wait:", 0) == 0) {
      s.Wait(static_cast<unsigned>(std::stoi(step.substr(5))));
    } else if (step.rfind("key:", 0) == 0) {
      AddKey(s, step.substr(4));
    } else if (step.rfind("move:", 0) == 0) {
      if (!captured) continue;
      const std::size_t comma = step.find(',');
      restX += std::stoi(step.substr(5, comma - 5)) / scale;
      restY += std::stoi(step.substr(comma + 1)) / scale;
      const int mx = static_cast<int>(restX), my = static_cast<int>(restY);
      restX -= mx;
      restY -= my;
      s.MoveBy(mx, my);
    } else {
      std::fprintf(stderr, "window_demo: unknown step %s\n", step.c_str());
      return 64;
    }
    s.Wait(100);  // the harness's pause between two steps
  }
  int code = -1;
  if (platform::RunHeadless(s, [&] { code = Demo(); })) return code;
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
  std::printf("paced poll: %.3f ms, fast poll: %.1f ns\n", paced / 1e6, fast);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "--headless" && args[2] == "--scale" && args.size() >= 4) {
    return Headless(args[1], std::stod(args[3]), {args.begin() + 4, args.end()});
  }
  std::signal(SIGTERM, OnTerminate);
  platform::StartMachine(platform::MakeSdlBackend());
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
