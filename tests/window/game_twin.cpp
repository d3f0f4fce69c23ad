// The game's headless twin for the window harness: the whole program on the headless
// backend, fed the harness's steps; when they run out, the picture (with the pointer) is
// written to OUT.png.
//
//   game_twin --headless OUT.png --scale S [--capture] STEPS...
// --capture: the program in the window was started with it (steps.h).
#include <cstdio>
#include <string>
#include <vector>

#include "entry/program.h"
#include "platform/machine.h"
#include "steps.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 4 || args[0] != "--headless" || args[2] != "--scale") {
    std::fprintf(stderr, "usage: game_twin --headless OUT.png --scale S [--capture] STEPS...\n");
    return 64;
  }
  const bool capture = args.size() > 4 && args[4] == "--capture";
  int code = -1;
  const platform::Script script = window_steps::ScriptOf(
      std::stod(args[3]), capture, {args.begin() + (capture ? 5 : 4), args.end()});
  if (platform::RunHeadless(script, [&] { code = RunProgram(); })) return code;
  return platform::SnapshotPng(args[1], true) ? 0 : 1;
}
