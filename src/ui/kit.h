// The drawing kit shared by all screens.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

// Sets palette entry kterou to the 6-bit colour value nakterou.
void ZmenBarvu(Byte kterou, Byte nakterou);
// A raised panel; leaves colour and solid fill CPlocha, thick lines. Does not hide the pointer.
void Box(Integer x1, Integer y1, Integer x2, Integer y2, Integer CPlocha, Integer CSvetlo,
         Integer CStin);
// Redraws only the frame of a button (pressed or released look); hides the pointer.
void StlacSe(Integer x1, Integer y1, Integer x2, Integer y2, Integer CPlocha, Integer CSvetlo,
             Integer CStin);
// A rounded dialog window (a stadium) with outline BKolem, inside BUvnitr, and a black line
// 2 pixels outside when WithBlackAround. Does not hide the pointer.
void Frame(Integer x1, Integer y1, Integer x2, Integer y2, Byte BKolem, Byte BUvnitr,
           bool WithBlackAround);

// A saved screen rectangle, owned by the dialog that saved it until RestView.
struct SavedView {
  std::vector<Byte> image;
  Word size = 0;
};
// Saves the rectangle; a rectangle too large for one image ends the program (Halt).
void SaveView(Integer x1, Integer y1, Integer x2, Integer y2, SavedView& p);
// Puts the saved image back at (x1, y1) and releases it.
void RestView(Integer x1, Integer y1, SavedView& p);
// The decimal text of co.
std::string NaStr(Integer co);
