#include "shell/globals.h"

#include <memory>

namespace {
std::unique_ptr<Globals> g_state = std::make_unique<Globals>();
TPoleBlock g_board;  // the one board block; Pole points here while it is allocated
}  // namespace

Globals& G() {
  return *g_state;
}

void ResetGlobals() {
  g_state = std::make_unique<Globals>();
  g_board.cells.clear();
}

void NewPole() {
  g_board.cells.assign(static_cast<std::size_t>(G().PoleSirka) * G().PoleVyska, 0);
  G().Pole = &g_board;
}

void DisposePole() {
  g_board.cells.clear();
  G().Pole = nullptr;
}
