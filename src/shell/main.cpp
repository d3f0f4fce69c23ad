// The game: the machine on a real window, then the program.
#include <csignal>

#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/program.h"

namespace {
void OnTerminate(int) {
  platform::RequestQuit();
}
}  // namespace

int main() {
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  platform::StartMachine(platform::MakeSdlBackend());
  const int code = RunProgram();
  platform::CurrentBackend().Close();
  return code;
}
