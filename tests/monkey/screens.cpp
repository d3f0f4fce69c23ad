// Which screen is up. Every dialog confines the pointer to a rectangle of its own, so the
// pointer's range names it; the main menu, the load dialog over it and the game screen with
// its two overlays share ranges (the game leaves the whole screen to the menu it returns to),
// and a few pixels that only one of them draws tell those apart.
#include "monkey.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "shell/globals.h"
#include "shell/menu_state.h"

namespace monkey {
namespace {

int Px(int x, int y) {
  return platform::Framebuffer()[y * kScreenW + x];
}

bool Range(int x1, int x2, int y1, int y2) {
  const platform::PointerState& p = platform::Pointer();
  return p.minX == x1 && p.maxX == x2 && p.minY == y1 && p.maxY == y2;
}

// The solver's panel: the light red frame and red inside, the magenta cancel button. The
// board never shows colours 12 or 5.
bool SolverPanel() {
  return Px(100, 240) == 4 && Px(320, 176) == 12 && Px(275, 285) == 5;
}
// The end-of-game dialog: green (palette entry 2) inside, between its two answers; the board
// never shows colour 2.
bool EndOfGame() {
  return Px(300, 270) == 2 && Px(340, 270) == 2;
}
// The game screen: the right end of the face of its first button, normal or highlighted
// (the caption does not reach it; the menu is black there).
bool GameButtons() {
  const int c = Px(630, 45);
  return c == 9 || c == 4;
}
// The main menu: the panel's cyan in its top corners, which no dialog covers.
bool MenuPanel() {
  return Px(105, 45) == 3 && Px(535, 45) == 3;
}
// The load dialog: its blue inside next to both edges of its frame. In the menu the right
// pair lies on one button face, which has one colour.
bool LoadFrame() {
  return Px(195, 240) == 1 && Px(445, 240) == 1 && Px(187, 240) == 9 && Px(453, 240) == 9;
}

}  // namespace

const char* ScreenName(Screen s) {
  static const char* const kNames[kScreenCount] = {
      "unknown", "title",    "menu", "editor",    "game", "solver",  "end-of-game",
      "replay",  "overview", "save", "overwrite", "load", "message", "quit"};
  return kNames[static_cast<int>(s)];
}

const std::vector<Screen>& RequiredScreens() {
  static const std::vector<Screen> kRequired = {
      Screen::kTitle,  Screen::kMenu,      Screen::kEditor, Screen::kGame,
      Screen::kSolver, Screen::kEndOfGame, Screen::kReplay, Screen::kOverview,
      Screen::kSave,   Screen::kLoad,      Screen::kQuit};
  return kRequired;
}

Screen Recognise() {
  // The start-up changes palette entry 7 only once the title is over.
  if (platform::PaletteRegisters()[7] != 55) return Screen::kTitle;
  if (Range(126, 514, 176, 304)) return Screen::kMessage;
  if (Range(100, 540, 210, 290)) return Screen::kQuit;
  if (Range(55, 585, 155, 325)) return Screen::kSave;
  if (Range(30, 610, 260, 390)) return Screen::kOverwrite;
  const platform::PointerState& p = platform::Pointer();
  if (p.minX == 470 && p.maxX == 635) return Screen::kReplay;
  if (SolverPanel()) return Screen::kSolver;
  if (EndOfGame()) return Screen::kEndOfGame;
  if (GameButtons()) return Screen::kGame;
  if (MenuPanel()) return LoadFrame() ? Screen::kLoad : Screen::kMenu;
  return Screen::kUnknown;
}

Screen Refine(Screen base) {
  if (base == Screen::kMenu && G().Stisk == 1) {
    const Byte c = MS().pozice;
    if ((c >= 1 && c <= 9) || c == 17 || c == 18) return Screen::kEditor;
  }
  if (base == Screen::kReplay && MS().VsechnyTahyZobrazeny) return Screen::kOverview;
  return base;
}

}  // namespace monkey
