// The game: the command line, the machine on a real window, then the program in the game's
// folder.
#include <pwd.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "entry/command_line.h"
#include "entry/folder.h"
#include "entry/program.h"
#include "game/solver_panel.h"
#include "icon/icon.h"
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

// The user's home: HOME, or the password entry's when HOME is unset or empty.
const char* Home() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr ? entry->pw_dir : nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.action != CommandLine::Action::kPlay) return AnswerCommandLine(line);
  const std::string folder =
      line.dir ? *line.dir : DataFolder(std::getenv("XDG_DATA_HOME"), Home());
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  std::atexit(RemoveMoveLog);
  SetSolverBudget(line.solver);
  platform::WindowOptions window;
  window.fullscreen = line.fullscreen;
  window.scale = line.scale;
  window.capture = line.capture;
  window.scaling = line.integerScaling ? platform::Scaling::kInteger : platform::Scaling::kSharp;
  // The icon is drawn on a headless machine of its own, before the window's replaces it.
  const icon::Picture picture = icon::Master();
  window.icon = {picture.side, picture.rgba};
  SetDisplayFailureReason(platform::WindowOpenError);
  platform::StartMachine(platform::MakeSdlBackend(std::move(window)));
  const int code = RunGame(folder);
  platform::CurrentBackend().Close();
  return code;
}
