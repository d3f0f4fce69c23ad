// The save and load dialogs of the main menu.
#pragma once
#include "platform/types.h"

// Brings the main menu's board displays up to date after a load has replaced the board,
// given the cell size before the load; the load dialog calls it with the pointer hidden.
using MenuRefresh = void (*)(Byte oldVelikost);

void UlozitCo(bool hru);
void NahrajCo(bool hru, MenuRefresh refresh);
