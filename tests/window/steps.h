// The window harness's steps as a headless script, for the programs' headless twins.
// Steps: click (the first one captures the mouse and gives no input), press, release,
// wait:MS, move:DX,DY (window pixels, divided by the window's scale into mickeys as the
// window does), key:NAME (an xdotool key name; ctrl+F10 releases the mouse). Harness-only
// steps (idle:S, shot, sigterm, expect:..., gone:...) give no input.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"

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

inline platform::Script ScriptOf(double scale, const std::vector<std::string>& steps) {
  platform::Script s;
  // As the window does: the first click captures the mouse and is not the program's; while
  // the mouse is free (after Ctrl+F10) its motion and buttons do not reach the program.
  bool captured = false;
  double restX = 0, restY = 0;  // as the window divides hand motion by its scale
  for (const std::string& step : steps) {
    if (step == "click") {
      if (captured) s.Press(1).Release();
      captured = true;
    } else if (step == "press") {
      if (captured) s.Press(1);
    } else if (step == "release") {
      if (captured) s.Release();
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
    } else if (step != "shot" && step != "sigterm" && step.rfind("idle:", 0) != 0 &&
               step.rfind("expect:", 0) != 0 && step.rfind("gone:", 0) != 0) {
      std::fprintf(stderr, "unknown step %s\n", step.c_str());
      std::exit(64);
    }
    s.Wait(100);  // the harness's pause between two steps
  }
  return s;
}

}  // namespace window_steps
