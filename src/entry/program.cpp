#include "entry/program.h"

#include <algorithm>
#include <new>
#include <string>

#include "entry/folder.h"
#include "formats/formats.h"
#include "menu/menu.h"
#include "movelog/log.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/halt.h"
#include "platform/machine.h"
#include "shell/globals.h"
#include "title/title.h"
#include "ui/kit.h"

namespace {

std::string (*g_displayFailureReason)() = nullptr;

// The message for a display that cannot be opened, on one line.
std::string NoDisplayMessage() {
  std::string line = "ZERVINY: graficke zarizeni nelze otevrit";
  std::string why = g_displayFailureReason != nullptr ? g_displayFailureReason() : "";
  std::replace(why.begin(), why.end(), '\n', ' ');
  if (!why.empty()) line += " (" + why + ")";
  return line;
}

// The window was closed (or the process told to stop): a game that has moves is saved as
// POSLEDNI.hra, like every save (a failed save leaves the earlier file as it was), and then
// the program ends as a confirmed quit does, with the move log closed and deleted and the
// board released. The exit code: 0, or 1 when the game could not be saved.
int EndOnQuitRequest() {
  Globals& g = G();
  int code = 0;
  if (GameHasMoves()) {
    try {
      if (!UlozHru(kLastGameName)) {
        ConsoleWrite(std::string("ZERVINY: hru nelze ulozit do ") + kLastGameName + ".hra", true);
        code = 1;
      }
    } catch (const Halt& h) {  // the save's own fatal end, its message written
      code = h.code;
    }
  }
  if (g.Zaznam.IsOpen()) {
    g.Zaznam.TryClose();
    dos::Erase(kMoveLogName);
  }
  if (g.Pole != nullptr) DisposePole();
  return code;
}

int MainSequence() {
  Globals& g = G();
  // Temporary files of saves that an earlier run did not finish.
  RemoveStaleSaveFiles();
  g.Gd = 0;  // detect
  InitGraph(g.Gd, g.Gm, ".\\");
  if (GraphResult() != grOk) {
    ConsoleWrite(NoDisplayMessage(), true);
    return 1;
  }
  Titulky();
  ClearDevice();
  g.AktualniNazevPole = "STANDART";
  g.AktualniNazevHry.clear();
  g.ZmenaPole = false;
  g.NesmisDopredu = false;
  g.Hladina = 0;
  // Entry 7 becomes a pale cream, entry 8 (the marking colour of the play screen) pure blue.
  ZmenBarvu(7, 55);
  ZmenBarvu(8, 73);
  Menu();
  return 0;
}

// The run-time error of a heap that cannot give the block asked for.
constexpr int kHeapOverflow = 203;

}  // namespace

void SetDisplayFailureReason(std::string (*reason)()) {
  g_displayFailureReason = reason;
}

bool GameHasMoves() {
  const Globals& g = G();
  return g.Zaznam.IsOpen() && g.Pole != nullptr && g.PoziceZaznam > 0 && !g.ZmenaPole;
}

int RunProgram() {
  try {
    try {
      return MainSequence();
    } catch (const std::bad_alloc&) {
      RunError(kHeapOverflow);
    }
  } catch (const Halt& h) {
    return h.code;
  } catch (const platform::QuitRequested&) {
    return EndOnQuitRequest();
  }
}

int RunGame(const std::string& folder) {
  if (const int code = TakeGameFolder(folder); code != 0) return code;
  struct Release {
    ~Release() { ReleaseGameFolder(); }
  } release;
  return RunProgram();
}
