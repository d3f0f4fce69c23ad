// Board drawing: sprites, raised cells, whole boards, single cells and the menu preview.
#pragma once
#include "platform/types.h"
#include "shell/globals.h"

// The peg sprite (16 x 16) and the hole sprite (16 x 8), top left at (SouX, SouY).
void Zervik(Integer SouX, Integer SouY);
void Zervik2(Integer SouX, Integer SouY);
// One raised cell of side size at (x, y), face barva, a peg when zervinek = 1, else a hole.
// Leaves colour 3, thick solid lines, solid fill barva. Does not hide the pointer.
void Ctverec(Byte zervinek, Integer x, Integer y, Integer size, Byte barva);
// A whole board on the play screen from the block P; necelou false shows every hole with a peg.
void NakresliSachovnici(const TPoleBlock* P, bool necelou);
// Redraws cell (x, y) (from 1) with typ 1 peg / 2 hole on face color; typ 0 does nothing.
void PutCtverec(Byte x, Byte y, Byte typ, Byte color);
// The preview of the board's shape in the main menu; sets the menu's Dilek, ViewSizeX/Y.
void NakresliPole();
// True when the board does not fit the play and replay screens; the message box says so.
bool BoardDoesNotFit();
