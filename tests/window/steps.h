// The window harness's steps as a headless script, for the programs' headless twins.
// Steps: click, press, release, wait:MS, move:DX,DY (the desktop's pointer moved by window
// pixels), at:X,Y (the desktop's pointer put at a point of the window), leave (the desktop's
// pointer off the window, past its top left corner), key:NAME (an xdotool
// key name). The pointer is seamless (the game's pointer on the pixel under the desktop's,
// which the harness puts at (20, 20) first) or, for a program started with --capture,
// captured: the first click captures it and gives no input, and motion is divided by the
// window's scale into mickeys as the window does. Ctrl+F10 switches from one to the other;
// back to seamless, the desktop's pointer is put where the game's stands. F11, Alt+Enter and the
// harness-only steps (idle:S, shot, size:W,H, sigterm, expect:..., gone:...) give no input.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"

namespace window_steps {

inline void AddKey(platform::Script& s, const std::string& name) {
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
    std::fprintf(stderr, "unknown key %s\n", name.c_str());
    std::exit(64);
  }
}

// The two numbers of a step NAME:A,B.
inline void PairOf(const std::string& step, int& a, int& b) {
  const std::size_t colon = step.find(':'), comma = step.find(',');
  a = std::stoi(step.substr(colon + 1, comma - colon - 1));
  b = std::stoi(step.substr(comma + 1));
}

inline platform::Script ScriptOf(double scale, bool capture,
                                 const std::vector<std::string>& steps) {
  platform::Script s;
  // Where the desktop's pointer is, in window pixels; known once the steps run, as it is put
  // where the game's pointer stands when the pointer becomes seamless again.
  struct Desk {
    double x = 20, y = 20;
  };
  const auto desk = std::make_shared<Desk>();
  const auto follow = [desk, scale] {
    platform::MouseFollow(static_cast<int>(std::floor(desk->x / scale)),
                          static_cast<int>(std::floor(desk->y / scale)));
  };
  bool seamless = !capture;
  if (seamless) s.Call(follow);
  // Captured, as the window does: the first click captures the mouse and is not the
  // program's; while the mouse is free, its motion and buttons do not reach the program.
  bool captured = false;
  double restX = 0, restY = 0;  // as the window divides hand motion by its scale
  for (const std::string& step : steps) {
    if (step == "click") {
      if (seamless || captured) s.Press(1).Release();
      if (!seamless) captured = true;
    } else if (step == "press") {
      if (seamless || captured) s.Press(1);
    } else if (step == "release") {
      if (seamless || captured) s.Release();
    } else if (step == "key:ctrl+F10") {
      if (seamless) {
        seamless = false;
        captured = true;
        restX = restY = 0;
      } else {
        seamless = true;
        captured = false;
        s.Call([desk, scale] {
          const platform::PointerState& p = platform::Pointer();
          desk->x = std::floor((p.x + 0.5) * scale);
          desk->y = std::floor((p.y + 0.5) * scale);
          platform::MouseFollow(p.x, p.y);
        });
      }
    } else if (step == "leave") {
      // Off the window past its top left corner: the game's pointer stays where the desktop's
      // left the window, which the ranges clamp to their top left corner.
      const bool moves = seamless;
      s.Call([desk, moves, follow] {
        desk->x = desk->y = -1;
        if (moves) follow();
      });
    } else if (step == "key:F11" || step == "key:alt+Return") {
      // The window's full screen: no input.
    } else if (step.rfind("wait:", 0) == 0) {
      s.Wait(static_cast<unsigned>(std::stoi(step.substr(5))));
    } else if (step.rfind("key:", 0) == 0) {
      AddKey(s, step.substr(4));
    } else if (step.rfind("at:", 0) == 0) {
      if (captured) {
        std::fprintf(stderr, "%s: a captured pointer is moved by relative motion only\n",
                     step.c_str());
        std::exit(64);
      }
      int x, y;
      PairOf(step, x, y);
      const bool moves = seamless;
      s.Call([desk, x, y, moves, follow] {
        desk->x = x, desk->y = y;
        if (moves) follow();
      });
    } else if (step.rfind("move:", 0) == 0) {
      int dx, dy;
      PairOf(step, dx, dy);
      if (seamless) {
        s.Call([desk, dx, dy, follow] {
          desk->x += dx, desk->y += dy;
          follow();
        });
      }
      if (!captured) continue;
      restX += dx / scale;
      restY += dy / scale;
      const int mx = static_cast<int>(restX), my = static_cast<int>(restY);
      restX -= mx;
      restY -= my;
      s.MoveBy(mx, my);
    } else if (step != "shot" && step != "sigterm" && step.rfind("idle:", 0) != 0 &&
               step.rfind("size:", 0) != 0 && step.rfind("expect:", 0) != 0 &&
               step.rfind("gone:", 0) != 0) {
      std::fprintf(stderr, "unknown step %s\n", step.c_str());
      std::exit(64);
    }
    s.Wait(100);  // the harness's pause between two steps
  }
  return s;
}

}  // namespace window_steps
