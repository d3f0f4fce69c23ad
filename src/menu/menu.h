// The main menu: state shared with the screens nested in it, the control table, the loop.
#pragma once
#include <array>
#include <vector>

#include "shell/globals.h"
#include "shell/menu_state.h"

constexpr int MaxButton = 17;
// The 17 controls, indexed 1..17 (entry 0 unused).
extern const std::array<TMisto, MaxButton + 1> Misto;
struct TPodtrzitko {
  Integer x1, x2;
};
// Hot-key underlines of buttons 10..16, relative to the button's left edge, 21 below its top.
extern const std::array<TPodtrzitko, 17> Podtrzitka;

// The main menu; returns when UkonciProgram is true.
void Menu();
// Draws the whole main screen.
void NakresliMenu();
// The control under (x, y): 0 none, 1..17 Misto, 18 a preview cell (px, py from 0).
void GetOblast(Integer x, Integer y, Byte& oblast, Byte& px, Byte& py);
// Repaints face and caption of control poz.
void ZmenBarvuTlacitka(Byte poz, Byte color, Byte color2);
// Redraws the number field right of down arrow Mist (1, 3, 5).
void Zmen1az6(Byte Mist, Byte Cislo);
// The mouse sensitivity from the knob's position: both values the track's right end minus
// the knob's right end, plus 1.
void ApplySensitivity();
// Marks preview cell (x, y) (from 0) as under the pointer, or removes the mark.
void ZmenBarvuPolicka(Byte x, Byte y, bool nakreslit);
// Redraws the board displays after a load replaced the board: the old cell sample is
// blotted out, the three number fields, the cell sample, the slider and the preview redrawn,
// and the sensitivity set from the loaded knob.
void RefreshAfterLoad(Byte oldVelikost);
