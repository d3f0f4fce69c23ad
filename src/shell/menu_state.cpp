/*
 * Keeps one MenuState; a reset replaces it, so earlier references become invalid.
 */
#include "shell/menu_state.h"

#include <memory>

namespace {
std::unique_ptr<MenuState> g_menu = std::make_unique<MenuState>();
}

MenuState& MS() {
  return *g_menu;
}
void ResetMenuState() {
  g_menu = std::make_unique<MenuState>();
}
