/*
 * Owns the single menu state; a reset replaces it, ending earlier references.
 */
#include <memory>

#include "menu/menu.h"

namespace {
std::unique_ptr<MenuState> g_menu = std::make_unique<MenuState>();
}

MenuState& MS() {
  return *g_menu;
}
void ResetMenuState() {
  g_menu = std::make_unique<MenuState>();
}
