// The game screen and the end-of-game announcement.
#pragma once
#include "platform/types.h"

// The game screen; false when the board is too large (only a message was shown).
bool Hra();
// True when the board does not fit the play and replay screens; the message box says so.
bool PoleSeNevejde();
// The end-of-game dialog; true when the player leaves the game screen.
bool OhlasKonec();
