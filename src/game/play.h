// The game screen and the end-of-game announcement.
#pragma once
#include "platform/types.h"

// The game screen; false when the board is too large (only a message was shown).
bool Hra();
// The end-of-game dialog; true when the player leaves the game screen.
bool OhlasKonec();
