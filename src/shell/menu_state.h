// The main menu's locals, which the screens nested in the menu share: the preview's
// geometry, the editor's mode, the key variable and the replay's working board.
#pragma once
#include <vector>

#include "platform/types.h"

struct MenuState {
  Byte pozice = 0, PoziceOld = 0;
  Byte PoX = 0, PoY = 0, PoxOld = 0, PoYOld = 0;
  Byte Dilek = 0;
  Integer ViewSizeX = 0, ViewSizeY = 0;
  bool PlusMinus = false;
  Integer HorOld = 0, X1Old = 0, X2Old = 0;
  char TChar = 0;
  char Ch = 0;
  std::vector<Byte> PoleII;  // the replay's working board
  bool VsechnyTahyZobrazeny = false;
};
// The one menu state object.
MenuState& MS();
// Replaces it with a fresh one (tests; the program starts with a fresh one).
void ResetMenuState();
