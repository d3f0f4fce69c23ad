// The title screen in the real window keeps the length that its steps give: one black second,
// the star's image copies and 319 pauses of 100 ms, with no key pressed. Prints the length and
// ends with 0 when it is within 0.2 s of that, 1 when not, 2 without a display.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"
#include "title/title.h"

int main() {
  // The lengths the title is made of, as the headless clock counts them.
  constexpr double kGiven = 1.0 + 422 * 0.002 + 319 * 0.1;
  constexpr double kTolerance = 0.2;
  platform::StartMachine(platform::MakeSdlBackend());
  Integer gd = 0, gm = 0;
  InitGraph(gd, gm, ".\\");
  if (GraphResult() != grOk) return 2;
  const auto t0 = std::chrono::steady_clock::now();
  Titulky();
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  platform::CurrentBackend().Close();
  const bool ok = std::abs(took - kGiven) <= kTolerance;
  std::fprintf(ok ? stdout : stderr, "the title took %.3f s, its steps give %.3f s\n", took,
               kGiven);
  return ok ? 0 : 1;
}
