// The two arrow outlines: pointing up or down, and pointing right or left.
#include "ui/arrow.h"

#include "platform/graph.h"

// The head's base stays open where the shaft joins it, so (x, y) lies inside the outline and
// one flood fill from it takes head and shaft together.
void Sipka(Shortint Hore, Integer x, Integer y, Byte Okraj, Shortint Vnitr, Byte LineSize, Byte s,
           Byte d) {
  SetColor(Okraj);
  SetLineStyle(SolidLn, 1, LineSize);
  const int S = s, D = d, H = Hore;
  MoveTo(x, static_cast<Integer>(y - 2 * S * H));
  LineTo(static_cast<Integer>(x - 2 * S), y);
  LineTo(static_cast<Integer>(x - S), y);
  LineTo(static_cast<Integer>(x - S), static_cast<Integer>(y + H * D));
  LineTo(static_cast<Integer>(x + S), static_cast<Integer>(y + H * D));
  LineTo(static_cast<Integer>(x + S), y);
  LineTo(static_cast<Integer>(x + 2 * S), y);
  LineTo(x, static_cast<Integer>(y - 2 * S * H));
  if (Vnitr >= 0) {
    SetFillStyle(SolidFill, static_cast<Word>(Vnitr));
    FloodFill(x, y, Okraj);
  }
}

void Sipka2(Shortint Vpravo, Integer x, Integer y, Byte Okraj, Shortint Vnitr, Byte LineSize,
            Byte s, Byte d) {
  SetColor(Okraj);
  SetLineStyle(SolidLn, 1, LineSize);
  const int S = s, D = d, R = Vpravo;
  MoveTo(static_cast<Integer>(x + 2 * S * R), y);
  LineTo(x, static_cast<Integer>(y - 2 * S));
  LineTo(x, static_cast<Integer>(y - S));
  LineTo(static_cast<Integer>(x - R * D), static_cast<Integer>(y - S));
  LineTo(static_cast<Integer>(x - R * D), static_cast<Integer>(y + S));
  LineTo(x, static_cast<Integer>(y + S));
  LineTo(x, static_cast<Integer>(y + 2 * S));
  LineTo(static_cast<Integer>(x + 2 * S * R), y);
  if (Vnitr >= 0) {
    SetFillStyle(SolidFill, static_cast<Word>(Vnitr));
    FloodFill(x, y, Okraj);
  }
}
