// Renders pictures of the game's screens with the headless backend, as PNG files for the
// README: zerviny-render [OUTPUT_DIR] (default docs). Each picture is a screen run with a
// short script that takes the snapshot once the screen stands still; the screen may go on
// waiting after it (the script then simply runs out). Every picture runs in a fresh
// temporary directory, so the files a screen creates (Standart.pol, zaznam.dat) stay there.
#include <unistd.h>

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
#include "ui/kit.h"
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

std::string g_path;
bool g_shot = false;
void Snap() {
  g_shot = platform::SnapshotPng(g_path, true);
}

// The main menu as the program shows it after the title: with its palette changes.
void MainMenu() {
  ZmenBarvu(7, 55);
  ZmenBarvu(8, 73);
  Menu();
}

// From the menu into the play screen: the centre peg taken off, then one jump into it.
platform::Script GameScript() {
  platform::Script s;
  auto click = [&s](int x, int y) { s.Move(x, y).Press().Wait(30).Release().Wait(100); };
  s.Wait(50);
  click(430, 62);   // HRA
  click(153, 153);  // the opening move: cell (4, 4)
  s.Move(153, 235).Press().Wait(30).Move(153, 194).Wait(30).Move(153, 153).Wait(30).Release();
  s.Wait(100).Move(330, 300).Wait(30).Call(Snap);
  return s;
}

struct Picture {
  const char* file;
  std::function<void()> screen;  // runs the screen
  platform::Script script;       // takes the snapshot through Snap()
};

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
      {"menu.png", MainMenu, platform::Script().Wait(50).Move(430, 170).Wait(50).Call(Snap)},
      {"game.png", MainMenu, GameScript()},
  };

  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path outDir = std::filesystem::absolute(out);
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("zerviny-render-" + std::to_string(::getpid()));
  bool ok = true;
  for (Picture& p : pictures) {
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    ResetGlobals();
    ResetMenuState();
    g_path = (outDir / p.file).string();
    g_shot = false;
    platform::RunHeadless(p.script, p.screen);
    std::filesystem::current_path(home);
    if (g_shot) {
      std::printf("%s\n", g_path.c_str());
    } else {
      std::fprintf(stderr, "%s: no picture taken\n", p.file);
      ok = false;
    }
  }
  std::filesystem::remove_all(work);
  return ok ? 0 : 1;
}
