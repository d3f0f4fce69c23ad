#include "entry/program.h"

#include <new>

#include "formats/formats.h"
#include "menu/menu.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/halt.h"
#include "platform/machine.h"
#include "shell/globals.h"
#include "title/title.h"
#include "ui/kit.h"

namespace {

// The window was closed (or the process told to stop): end as a confirmed quit does, with
// the move log closed and deleted and the board released.
void EndOnQuitRequest() {
  Globals& g = G();
  if (g.Zaznam.IsOpen()) {
    g.Zaznam.TryClose();
    dos::Erase("zaznam.dat");
  }
  if (g.Pole != nullptr) DisposePole();
}

int MainSequence() {
  Globals& g = G();
  // Temporary files of saves that an earlier run did not finish.
  RemoveStaleSaveFiles();
  g.Gd = 0;  // detect
  InitGraph(g.Gd, g.Gm, ".\\");
  if (GraphResult() != grOk) {
    ConsoleWrite("ZERVINY: graficke zarizeni nelze otevrit", true);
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
    EndOnQuitRequest();
    return 0;
  }
}
