// Renders pictures of the game with the headless backend:
//   zerviny-render [OUTPUT_DIR]       the README's pictures (default docs)
//   zerviny-render --icons DIR NAME   the application icons, DIR/hicolor/.../apps/NAME.*
// One session of the whole program, in a fresh temporary directory, is driven by a script
// from the title through a game, the solver's panel and the replay; the script takes each
// picture where the player would see it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/program.h"
#include "icons.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "version/version.h"

namespace {

std::filesystem::path g_out;
bool g_ok = true;

std::function<void()> Snap(const char* file) {
  return [file] {
    const std::string path = (g_out / file).string();
    g_ok = platform::SnapshotPng(path, true) && g_ok;
    std::printf("%s\n", path.c_str());
  };
}

// The solver's panel, once it is open.
void SnapPanel() {
  static bool taken = false;
  const std::uint8_t* fb = platform::Framebuffer();
  if (taken || fb[240 * kScreenW + 100] != 4 || fb[176 * kScreenW + 320] != 12) return;
  taken = true;
  Snap("solver.png")();
}

// Centre of cell (x, y) of the 7 x 7 standard board on the play screen (cell size 40).
int At(int cell) {
  return 10 + (cell - 1) * 41 + 20;
}

// A press held over a few polls, so that the screen's pointer poll sees it.
void Tap(platform::Script& s, int x, int y) {
  s.Move(x, y).Wait(5).Press(1).Wait(5).Release().Wait(5);
}

void Drag(platform::Script& s, int fx, int fy, int tx, int ty) {
  s.Move(At(fx), At(fy)).Wait(5).Press(1).Wait(5).Move(At(tx), At(ty)).Wait(5).Release().Wait(5);
}

// The session the pictures are taken in: title, menu, a game with the solver at work, the
// replay, and the quit.
platform::Script ReadmeSession() {
  platform::Script s;
  // The title, fully drawn, then a key into the main menu.
  s.Wait(2500).Call(Snap("title.png")).Key(' ').Wait(300);
  // The main menu with the pointer on "HRA".
  s.Move(430, 62).Wait(50).Call(Snap("menu.png"));
  // The game: the centre as the starting hole, two jumps, and a third carried over a
  // legal target (light green) with the peg pointer.
  s.Key('h').Wait(50);
  Tap(s, At(4), At(4));
  Drag(s, 4, 2, 4, 4);
  Drag(s, 2, 3, 4, 3);
  s.Move(At(5), At(3)).Wait(5).Press(1).Wait(5).Move(At(3), At(3) + 4).Wait(20);
  s.Call(Snap("game.png")).Release().Wait(20);
  // A new game with the starting hole at (4, 2), and the solver at work on it; Esc cancels.
  // The search takes its steps in its fast polls, which pass no time: the picture is taken
  // at the first of them that finds the panel open.
  s.Move(550, 135).Wait(5).Key('v').Wait(20);
  Tap(s, At(4), At(2));
  s.Move(550, 185).Wait(5).Key('l');
  for (int i = 0; i < 20; ++i) s.Call(SnapPanel);
  s.Key(27).Wait(50);
  // One jump, back to the menu, and the replay of the game with the move overview.
  Drag(s, 4, 4, 4, 2);
  s.Key('h').Wait(50).Key('p').Wait(50).Key('v').Wait(20).Move(550, 85).Wait(10);
  s.Call(Snap("replay.png")).Key('h').Wait(50);
  // Quit.
  s.Key(27).Wait(20).Key(13).Wait(20);
  return s;
}

const char* kUsage = "usage: zerviny-render [OUTPUT_DIR] | --icons DIR NAME | --help | --version";

const char* kHelp =
    "Draws pictures of ZERVINY with the game's headless backend.\n"
    "\n"
    "  zerviny-render [OUTPUT_DIR]      the README's pictures (title, menu, game, solver,\n"
    "                                   replay) as PNG files in OUTPUT_DIR (default docs)\n"
    "  zerviny-render --icons DIR NAME  the application icon, a peg in its cell: hicolor\n"
    "                                   PNGs DIR/hicolor/NxN/apps/NAME.png and\n"
    "                                   DIR/hicolor/scalable/apps/NAME.svg\n"
    "  --help                           this text\n"
    "  --version                        the version\n";

// The README's pictures into out; the exit code.
int RenderReadme(const std::filesystem::path& out) {
  g_out = std::filesystem::absolute(out);
  std::filesystem::create_directories(g_out);
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("zerviny-render-" + std::to_string(::getpid()));
  std::filesystem::create_directories(work);
  std::filesystem::current_path(work);

  const platform::Script s = ReadmeSession();
  int code = -1;
  const bool ended = platform::RunHeadless(s, [&] { code = RunProgram(); });
  std::filesystem::current_path(home);
  std::filesystem::remove_all(work);
  if (!ended || code != 0) {
    std::fprintf(stderr, "zerviny-render: the session did not end as scripted (code %d)\n", code);
    return 1;
  }
  return g_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::printf("%s\n\n%s", kUsage, kHelp);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("zerviny-render (ZERVINY) %s\n%s", ZERVINY_VERSION, ZERVINY_VERSION_NOTICE);
    return 0;
  }
  if (args.size() == 3 && args[0] == "--icons") return icons::WriteAll(args[1], args[2]) ? 0 : 1;
  // "--" ends the options, so that a folder may begin with a dash.
  if (args.empty()) return RenderReadme("docs");
  if (args.size() == 1 && args[0][0] != '-') return RenderReadme(args[0]);
  if (args.size() == 2 && args[0] == "--") return RenderReadme(args[1]);
  std::fprintf(stderr, "%s\n", kUsage);
  return 2;
}
