// The game: the machine on a real window, then the program.
#include <csignal>
#include <cstdlib>

#include "entry/program.h"
#include "movelog/log.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/globals.h"

namespace {
void OnTerminate(int) {
  platform::RequestQuit();
}

// When the display goes away the X library ends the process at once: the move log, a
// scratch file of this run, goes with it as it does when the player quits.
void RemoveMoveLog() {
  Globals& g = G();
  if (!g.Zaznam.IsOpen()) return;
  g.Zaznam.TryClose();
  dos::Erase(kMoveLogName);
}
}  // namespace

int main() {
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  std::atexit(RemoveMoveLog);
  platform::StartMachine(platform::MakeSdlBackend());
  const int code = RunProgram();
  platform::CurrentBackend().Close();
  return code;
}
