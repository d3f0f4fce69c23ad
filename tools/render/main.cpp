// Renders pictures of the game's screens with the headless backend, as PNG files for the
// README: zerviny-render [OUTPUT_DIR] (default docs). Each picture is a screen run with a
// short script that takes the snapshot once the screen stands still.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "board/render.h"
#include "menu/menu.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "ui/message.h"

namespace {

// The standard 37-hole board with its centre hole empty, drawn on the play screen.
void StandardBoard() {
  Globals& g = G();
  g.PoleSirka = 7;
  g.PoleVyska = 7;
  g.Velikost = 40;
  NewPole();
  for (int y = 1; y <= 7; ++y) {
    for (int x = 1; x <= 7; ++x) {
      const bool corner = (x < 3 || x > 5) && (y < 3 || y > 5);
      Cell(x, y) = corner ? 0 : (x == 4 && y == 4 ? 2 : 1);
    }
  }
  ClearDevice();
  NakresliSachovnici(g.Pole, true);
  ZobrazKurzor();  // the screens below the dialogs show the pointer
}

struct Picture {
  const char* file;
  std::function<void()> screen;  // runs the screen; the script below ends it
  platform::Script script;       // must snapshot through Snap() before ending the screen
};

std::string g_path;
bool g_ok = true;
void Snap() {
  g_ok = platform::SnapshotPng(g_path, true) && g_ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : "docs";
  std::filesystem::create_directories(out);

  Picture pictures[] = {
      {"message.png",
       [] {
         StandardBoard();
         Zprava("PLOCHA JE PRILIS VELKA", "PRO TUTO OBRAZOVKU");
       },
       platform::Script().Wait(10).Move(340, 282).Wait(10).Call(Snap).Key(13).Wait(20)},
  };

  for (Picture& p : pictures) {
    ResetGlobals();
    ResetMenuState();
    g_path = (out / p.file).string();
    const bool ended = platform::RunHeadless(p.script, p.screen);
    if (!ended) std::fprintf(stderr, "%s: the screen did not end with its script\n", p.file);
    std::printf("%s\n", g_path.c_str());
    g_ok = g_ok && ended;
  }
  return g_ok ? 0 : 1;
}
