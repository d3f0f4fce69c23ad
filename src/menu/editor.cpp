// The board editor of the main menu: the size arrows, the cell-size sample, the sensitivity
// slider, "+-" and painting the preview's cells. Each handler runs from the menu loop while
// the left button is held on its control.
#include "board/render.h"
#include "formats/parse.h"
#include "menu/menu.h"
#include "movelog/log.h"
#include "platform/clock.h"
#include "platform/graph.h"
#include "shell/mouse.h"
#include "ui/kit.h"
#include "ui/message.h"

void ApplySensitivity();  // menu.cpp

namespace {

constexpr Integer kTrackX1 = 148, kTrackX2 = 237, kKnobY1 = 180, kKnobY2 = 200;
// The files refuse a knob that could not stand on this track (it is 20 pixels wide).
static_assert(kTrackX1 == kMinKnob && kTrackX2 - 20 == kMaxKnob);

// Every cell of the board 0 (PlusMinus) or 1.
void FillBoard() {
  Globals& g = G();
  const Byte code = MS().PlusMinus ? 0 : 1;
  const int n = g.PoleSirka * g.PoleVyska;
  for (int i = 1; i <= n; ++i) (*g.Pole)[i] = code;
}

void PollControl() {
  ZjistiKurzor(G().Stisk, G().Hor, G().Ver);
  MenuState& m = MS();
  GetOblast(G().Hor, G().Ver, m.pozice, m.PoX, m.PoY);
}

}  // namespace

void Zmen1az6(Byte Mist, Byte Cislo) {
  const TMisto& down = Misto[Mist];
  const TMisto& up = Misto[Mist + 1];
  ZhasniKurzor();
  SetFillStyle(SolidFill, 9);
  Bar(down.x2 + 3, down.y1, up.x1 - 3, down.y2);
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetColor(15);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(down.x2 + 20, down.y1 + 13, NaStr(Cislo));
  ZobrazKurzor();
}

void ZmenBarvuPolicka(Byte x, Byte y, bool nakreslit) {
  // A cell remembered from a larger board (one loaded by hot key while the pointer rested on
  // the preview) has no mark to remove and no code to read.
  if (x >= G().PoleSirka || y >= G().PoleVyska) return;
  const Byte d = MS().Dilek;
  ZhasniKurzor();
  if (nakreslit)
    SetColor(14);
  else
    SetColor(Cell(x + 1, y + 1) == 0 ? 0 : 3);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Rectangle(120 + d * x + 2, 220 + d * y + 2, 120 + d * (x + 1) - 2, 220 + d * (y + 1) - 2);
  ZobrazKurzor();
}

namespace {

// One step of arrow poz: down or up by one, within the limits of the value.
void StepValue(Byte poz) {
  Globals& g = G();
  switch (poz) {
    case 1:
      if (g.PoleSirka > kMinSide) --g.PoleSirka;
      break;
    case 2:
      if (g.PoleSirka < PoleMax) ++g.PoleSirka;
      break;
    case 3:
      if (g.PoleVyska > kMinSide) --g.PoleVyska;
      break;
    case 4:
      if (g.PoleVyska < PoleMax) ++g.PoleVyska;
      break;
    case 5:
      if (g.Velikost > MinRozmer) --g.Velikost;
      break;
    case 6:
      if (g.Velikost < MaxRozmer) ++g.Velikost;
      break;
    default:
      break;
  }
}

// The number field of arrow poz's value.
void ShowValue(Byte poz) {
  const Globals& g = G();
  if (poz <= 2)
    Zmen1az6(1, g.PoleSirka);
  else if (poz <= 4)
    Zmen1az6(3, g.PoleVyska);
  else
    Zmen1az6(5, g.Velikost);
}

// A board of the new dimensions, filled in the fill mode, with an empty log.
void RebuildBoard() {
  NewPole();
  ClearLog();
  G().PoziceZaznam = 0;
  FillBoard();
  NakresliPole();
}

// The sample cell, then two lines that erase what a one pixel larger cell left.
void RedrawSampleCell() {
  const Integer v = G().Velikost;
  ZhasniKurzor();
  Ctverec(1, 350, 330, v, 3);
  SetColor(0);
  Line(v + 352, 329, v + 352, v + 331);
  Line(349, v + 332, v + 351, v + 332);
  ZobrazKurzor();
}

}  // namespace

// Size arrows 1..6. The repetition runs while any button is held, wherever the pointer goes,
// and the width and height arrows rebuild the board even when the value is at its limit.
void SizeArrows() {
  Globals& g = G();
  const Byte poz = MS().pozice;
  do {
    const bool dimensionArrow = poz <= 4;
    if (dimensionArrow) {
      DisposePole();
      g.ZmenaPole = true;
      g.HraPoprve = true;
    }
    StepValue(poz);
    ShowValue(poz);
    if (dimensionArrow)
      RebuildBoard();
    else
      RedrawSampleCell();
    Delay(100);
    ZjistiKurzor(g.Stisk, g.Hor, g.Ver);
  } while (g.Stisk != 0);
}

// Slider arrows 7 and 8: one pixel per 50 ms while the left button is held on the arrow.
void SensitivityArrows() {
  Globals& g = G();
  MenuState& m = MS();
  TMisto& k = g.MysCit;
  do {
    ZhasniKurzor();
    if (m.pozice == 7 && k.x1 > kTrackX1) {
      --k.x1;
      --k.x2;
      Box(k.x1, kKnobY1, k.x2, kKnobY2, 9, 11, 0);
      SetLineStyle(SolidLn, 0, NormWidth);
      SetColor(9);
      Line(k.x2 + 1, kKnobY1, k.x2 + 1, kKnobY2);
    } else if (m.pozice == 8 && k.x2 < kTrackX2) {
      ++k.x1;
      ++k.x2;
      Box(k.x1, kKnobY1, k.x2, kKnobY2, 9, 11, 0);
      SetLineStyle(SolidLn, 0, NormWidth);
      SetColor(9);
      Line(k.x1 - 1, kKnobY1, k.x1 - 1, kKnobY2);
    }
    ZobrazKurzor();
    Delay(50);
    PollControl();
  } while (g.Stisk == 1 && (m.pozice == 7 || m.pozice == 8));
  ApplySensitivity();
}

// Dragging the knob: it follows the pointer's horizontal motion made inside the knob's
// height, and a step that would leave the track is not taken at all.
void DragKnob() {
  Globals& g = G();
  MenuState& m = MS();
  TMisto& k = g.MysCit;
  do {
    m.HorOld = g.Hor;
    ZjistiKurzor(g.Stisk, g.Hor, g.Ver);
    if (g.Stisk == 1 && g.Hor != m.HorOld && kKnobY1 < g.Ver && g.Ver < kKnobY2) {
      const Integer d = static_cast<Integer>(g.Hor - m.HorOld);
      m.X1Old = k.x1;
      m.X2Old = k.x2;
      if (k.x1 + d >= kTrackX1 && k.x2 + d <= kTrackX2) {
        k.x1 = static_cast<Integer>(k.x1 + d);
        k.x2 = static_cast<Integer>(k.x2 + d);
      }
      SetFillStyle(SolidFill, 9);
      ZhasniKurzor();
      Bar(m.X1Old, kKnobY1, m.X2Old, kKnobY2);
      Box(k.x1, kKnobY1, k.x2, kKnobY2, 1, 11, 0);
      ZobrazKurzor();
    }
  } while (g.Stisk == 1);
  ApplySensitivity();
}

// "+-": switches the fill mode and fills the whole board with it.
void PlusMinusButton() {
  MenuState& m = MS();
  m.PlusMinus = !m.PlusMinus;
  FillBoard();
  NakresliPole();
  VybyjStisk();
}

// Painting: the pressed cell toggles at once, and every further cell the pointer enters
// toggles each time it is entered.
void PaintPreviewCells() {
  Globals& g = G();
  MenuState& m = MS();
  // A previous cell that differs from the pressed one, so the first pass toggles it.
  m.PoxOld = static_cast<Byte>(m.PoX + 1);
  if (m.PoxOld >= g.PoleSirka) m.PoxOld = static_cast<Byte>(m.PoxOld - 2);
  m.PoYOld = static_cast<Byte>(m.PoY + 1);
  if (m.PoYOld >= g.PoleVyska) m.PoYOld = static_cast<Byte>(m.PoYOld - 2);
  do {
    if (m.PoX != m.PoxOld || m.PoY != m.PoYOld) {
      g.ZmenaPole = true;
      g.HraPoprve = true;
      ZhasniKurzor();
      ZmenBarvuPolicka(m.PoxOld, m.PoYOld, false);
      Byte& c = Cell(m.PoX + 1, m.PoY + 1);
      c = c == 0 ? 1 : 0;
      SetFillStyle(SolidFill, c == 1 ? 3 : 0);
      const Byte d = m.Dilek;
      Bar(120 + d * m.PoX + 1, 220 + d * m.PoY + 1, 120 + d * (m.PoX + 1) - 1,
          220 + d * (m.PoY + 1) - 1);
      ZmenBarvuPolicka(m.PoX, m.PoY, true);
      ZobrazKurzor();
      m.PoxOld = m.PoX;
      m.PoYOld = m.PoY;
    }
    PollControl();
  } while (g.Stisk == 1 && m.pozice == 18);
  if (g.Stisk != 0) {
    ZmenBarvuPolicka(m.PoxOld, m.PoYOld, false);
    VybyjStisk();
  }
  if (m.PoxOld != m.PoX || m.PoYOld != m.PoY) ZmenBarvuPolicka(m.PoxOld, m.PoYOld, false);
  ZobrazKurzor();
}
