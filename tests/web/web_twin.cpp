// The page's headless twin: the whole program on the headless backend in the current
// directory, fed the page test's steps; when they run out, the picture (with the pointer) is
// written to OUT as 640 x 480 RGB bytes, which the page test compares with the canvas.
//
//   web_twin OUT STEPS...
// Steps: move:X,Y (the pointer to a screen position, as the page's pointer puts it), press,
// release, wait:MS, key:NAME (an xdotool key name, as the window harness names them).
#include <cstdio>
#include <string>
#include <vector>

#include "../window/steps.h"
#include "entry/program.h"
#include "platform/graph.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fprintf(stderr, "usage: web_twin OUT STEPS...\n");
    return 64;
  }
  platform::Script s;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& step = args[i];
    if (step == "press") {
      s.Press(1);
    } else if (step == "release") {
      s.Release();
    } else if (step.rfind("wait:", 0) == 0) {
      s.Wait(static_cast<unsigned>(std::stoi(step.substr(5))));
    } else if (step.rfind("key:", 0) == 0) {
      window_steps::AddKey(s, step.substr(4));
    } else if (step.rfind("move:", 0) == 0) {
      const std::size_t comma = step.find(',');
      s.Move(std::stoi(step.substr(5, comma - 5)), std::stoi(step.substr(comma + 1)));
    } else {
      std::fprintf(stderr, "unknown step %s\n", step.c_str());
      return 64;
    }
  }
  int code = -1;
  if (platform::RunHeadless(s, [&] { code = RunProgram(); })) {
    std::fprintf(stderr, "web_twin: the program ended (code %d) before the steps did\n", code);
    return 1;
  }
  const std::vector<std::uint32_t> rgb = platform::PresentedRgb(true);
  std::vector<unsigned char> bytes;
  bytes.reserve(rgb.size() * 3);
  for (const std::uint32_t c : rgb) {
    bytes.push_back(static_cast<unsigned char>(c >> 16));
    bytes.push_back(static_cast<unsigned char>(c >> 8));
    bytes.push_back(static_cast<unsigned char>(c));
  }
  std::FILE* out = std::fopen(args[0].c_str(), "wb");
  if (!out) return 1;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
