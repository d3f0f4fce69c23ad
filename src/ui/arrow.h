// The arrow outlines of the replay and of the load dialog's scroll buttons.
#pragma once
#include "platform/types.h"

// An arrow pointing up (Hore 1) or down (Hore -1) with its tip 2s * Hore above (x, y): a head
// 4s wide, a shaft 2s wide and d long, drawn in colour Okraj with line thickness LineSize;
// when Vnitr >= 0 it is flood-filled with colour Vnitr from (x, y).
void Sipka(Shortint Hore, Integer x, Integer y, Byte Okraj, Shortint Vnitr, Byte LineSize, Byte s,
           Byte d);
// The same arrow pointing right (Vpravo 1) or left (Vpravo -1).
void Sipka2(Shortint Vpravo, Integer x, Integer y, Byte Okraj, Shortint Vnitr, Byte LineSize,
            Byte s, Byte d);
