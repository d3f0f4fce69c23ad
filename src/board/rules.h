// The rules of a jump, the end-of-game test and the jumped-cell helpers, on the board Pole.
#pragma once
#include "board/move.h"
#include "platform/types.h"

// (px, py) lies two cells from (ox, oy) along a row or column with a peg between them.
bool ObJeden(Byte ox, Byte oy, Byte px, Byte py);
// No legal jump is left on Pole.
bool KonecHry();
// Board index of the cell halfway between two board indices.
Integer GetMeziZervik(Integer prvni, Integer druhy);
// Gives the cell between prvni and druhy the code typ (when ZasahDoPole) and redraws it.
void UpravMeziZervik(Byte typ, Integer prvni, Integer druhy, bool ZasahDoPole);
// The same for a move given by coordinates, always changing Pole.
void NulujObJeden(Byte typ, Byte ox, Byte oy, Byte px, Byte py);
// The number of pegs (code 1) on Pole.
Integer PegCount();
