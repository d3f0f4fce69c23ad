// The main menu: the control table, the main screen, the hit test and the loop that follows
// the pointer, runs the editing controls and dispatches to every other screen.
#include "menu/menu.h"

#include "board/render.h"
#include "dialogs/dialogs.h"
#include "formats/formats.h"
#include "game/play.h"
#include "movelog/log.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "replay/replay.h"
#include "shell/cursors.h"
#include "shell/mouse.h"
#include "title/title.h"
#include "ui/kit.h"
#include "ui/message.h"

// The editing controls, in editor.cpp; each runs while the left button is held on its control.
void SizeArrows();         // 1..6: width, height and cell-size arrows
void SensitivityArrows();  // 7..8: slider arrows
void DragKnob();           // 9: dragging the knob
void PlusMinusButton();    // 17: "+-"
void PaintPreviewCells();  // 18: painting preview cells
void ApplySensitivity();   // DefCitlivost from the knob's position

const std::array<TMisto, MaxButton + 1> Misto = {{
    {},
    {240, 50, 260, 75, 5, 13, "\x19", 0, 0, 2},
    {300, 50, 320, 75, 5, 13, "\x18", 0, 0, 2},
    {240, 85, 260, 110, 5, 13, "\x19", 0, 0, 2},
    {300, 85, 320, 110, 5, 13, "\x18", 0, 0, 2},
    {240, 120, 260, 145, 5, 13, "\x19", 0, 0, 2},
    {300, 120, 320, 145, 5, 13, "\x18", 0, 0, 2},
    {120, 180, 145, 200, 5, 10, "\x1b", 0, 0, 2},
    {240, 180, 265, 200, 5, 10, "\x1a", 0, 0, 2},
    {148, 180, 237, 200, 0, 0, "", 0, 0, 0},
    {340, 50, 520, 75, 95, 7, "HRA", 1, 8, 1},
    {340, 85, 520, 110, 95, 7, "KONEC", 1, 8, 1},
    {340, 120, 520, 145, 95, 7, "ULOZ POLE", 1, 8, 1},
    {340, 155, 520, 180, 95, 7, "NAHRAJ POLE", 1, 8, 1},
    {340, 190, 520, 215, 95, 7, "ULOZ HRU", 1, 8, 1},
    {340, 225, 520, 250, 95, 7, "NAHRAJ HRU", 1, 8, 1},
    {340, 260, 520, 285, 95, 7, "PREHRAJ HRU", 1, 8, 1},
    {285, 170, 320, 200, 2, 16, "+-", 0, 0, 2},
}};

const std::array<TPodtrzitko, 17> Podtrzitka = {{
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {74, 88},  // HRA: H
    {61, 75},  // KONEC: K
    {38, 52},  // ULOZ POLE: U
    {25, 38},  // NAHRAJ POLE: N
    {57, 69},  // ULOZ HRU: L
    {42, 55},  // NAHRAJ HRU: A
    {22, 32},  // PREHRAJ HRU: P
}};

namespace {

// Controls drawn as buttons (everything but the slider track).
bool IsButton(Byte poz) {
  return (poz >= 1 && poz <= 8) || (poz >= 10 && poz <= 17);
}

void KnobFace(Byte color) {
  const TMisto& k = G().MysCit;
  ZhasniKurzor();
  SetFillStyle(SolidFill, color);
  Bar(k.x1 + 2, k.y1 + 2, k.x2 - 2, k.y2 - 2);
  ZobrazKurzor();
}

void Underline(Byte poz) {
  const TMisto& m = Misto[poz];
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(m.x1 + Podtrzitka[poz].x1, m.y1 + 21, m.x1 + Podtrzitka[poz].x2, m.y1 + 21);
}

// The seven actions of the menu buttons 10..16.
void DoButton(Byte poz) {
  switch (poz) {
    case 10:
      if (Hra()) NakresliMenu();
      break;
    case 11:
      Ukoncit();
      break;
    case 12:
      UlozitCo(false);
      break;
    case 13:
      NahrajCo(false, RefreshAfterLoad);
      break;
    case 14:
      UlozitCo(true);
      break;
    case 15:
      NahrajCo(true, RefreshAfterLoad);
      break;
    case 16:
      if (PrehrajHru()) NakresliMenu();
      break;
    default:
      break;
  }
}

// The button a hot key starts, 0 for none.
Byte HotKey(char ch) {
  switch (ch) {
    case 'H':
      return 10;
    case 'K':
    case Esc:
      return 11;
    case 'U':
      return 12;
    case 'N':
      return 13;
    case 'L':
      return 14;
    case 'A':
      return 15;
    case 'P':
      return 16;
    default:
      return 0;
  }
}

// The control under the pointer changed: the old one gets its normal look back, the new one
// is highlighted.
void Hover() {
  const MenuState& m = MS();
  if (IsButton(m.PoziceOld))
    ZmenBarvuTlacitka(m.PoziceOld, 9, 14);
  else if (m.PoziceOld == 9)
    KnobFace(9);
  else if (m.PoziceOld == 18)
    ZmenBarvuPolicka(m.PoxOld, m.PoYOld, false);
  if (IsButton(m.pozice))
    ZmenBarvuTlacitka(m.pozice, 1, 14);
  else if (m.pozice == 9)
    KnobFace(1);
  else if (m.pozice == 18)
    ZmenBarvuPolicka(m.PoX, m.PoY, true);
}

// The left button alone is down. Each step tests pozice as the previous steps left it: the
// slider and painting loops follow the pointer, so a press dragged onto a menu button acts
// on that button.
void Press() {
  const MenuState& m = MS();
  if (IsButton(m.pozice)) {
    const TMisto& c = Misto[m.pozice];
    StlacSe(c.x1, c.y1, c.x2, c.y2, 1, 1, 1);
  }
  if (m.pozice >= 1 && m.pozice <= 6) SizeArrows();
  if (m.pozice == 7 || m.pozice == 8) SensitivityArrows();
  if (m.pozice == 9) DragKnob();
  if (m.pozice == 17) PlusMinusButton();
  if (m.pozice == 18) PaintPreviewCells();
  if (m.pozice >= 10 && m.pozice <= 16) {
    VybyjStisk();
    DoButton(m.pozice);
  }
  if (IsButton(m.pozice)) {
    const TMisto& c = Misto[m.pozice];
    StlacSe(c.x1, c.y1, c.x2, c.y2, 1, 11, 0);
  }
}

// A waiting key: a hot key starts its button's action at once, without the pressed look.
void HandleKey() {
  char ch = ReadKey();
  if (ch == 0) {
    ReadKey();  // the second code of an extended key: no menu function
    return;
  }
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  MS().TChar = ch;
  if (Byte b = HotKey(ch)) DoButton(b);
}

// One pass of the main loop.
void Pass() {
  Globals& g = G();
  MenuState& m = MS();
  ZjistiKurzor(g.Stisk, g.Hor, g.Ver);
  GetOblast(g.Hor, g.Ver, m.pozice, m.PoX, m.PoY);
  if (m.pozice != m.PoziceOld || m.PoX != m.PoxOld || m.PoY != m.PoYOld) Hover();
  if (g.Stisk == 1) Press();
  m.PoziceOld = m.pozice;
  m.PoxOld = m.PoX;
  m.PoYOld = m.PoY;
  // A quit confirmed by mouse ends the loop before another key is read.
  if (g.UkonciProgram) return;
  if (KeyPressed()) HandleKey();
}

// The main screen's parts, in the order NakresliMenu draws them.

// The panel: a blue and a black outline around a cyan face.
void DrawPanel() {
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(1);
  Rectangle(100, 40, 540, 440);
  SetColor(0);
  Rectangle(97, 37, 543, 443);
  SetColor(3);
  SetFillStyle(SolidFill, 3);
  Bar(102, 42, 538, 438);
}

void DrawLabels() {
  SetTextJustify(LeftText, CenterText);
  SetTextStyle(ComplexFont, HorizDir, 1);
  SetColor(0);
  OutTextXY(120, 60, "VODOROVNE:");
  OutTextXY(168, 93, "SVISLE:");
  OutTextXY(140, 127, "VELIKOST:");
  OutTextXY(120, 160, "CITLIVOST MYSI");
  OutTextXY(340, 300, "VELIKOST 1:1");
  SetTextStyle(DefaultFont, HorizDir, 0);
  OutTextXY(120, 208, "min");
  OutTextXY(240, 208, "max");
}

// The sample window, black inside.
void DrawSampleWindow() {
  SetColor(1);
  SetFillStyle(SolidFill, 0);
  Rectangle(340, 320, 520, 420);
  FloodFill(350, 340, 1);
}

// The editor's arrows and "+-", then the number fields and the slider track.
void DrawEditingControls() {
  SetTextStyle(DefaultFont, HorizDir, 2);
  for (Byte i : {1, 2, 3, 4, 5, 6, 7, 8, 17}) {
    const TMisto& c = Misto[i];
    Box(c.x1, c.y1, c.x2, c.y2, 9, 11, 0);
    SetColor(14);
    OutTextXY(c.x1 + c.x, c.y1 + c.y, c.What);
  }
  // Number fields and the slider track, in the fill 9 the last Box left.
  Bar(263, 50, 297, 75);
  Bar(263, 85, 297, 110);
  Bar(263, 120, 297, 145);
  Bar(148, 180, 237, 200);
}

void DrawMenuButtons() {
  MenuState& m = MS();
  SetTextJustify(Misto[10].Justify, CenterText);
  SetTextStyle(Misto[10].TeType, HorizDir, Misto[10].Size);
  for (m.pozice = 10; m.pozice <= 16; ++m.pozice) {
    const TMisto& c = Misto[m.pozice];
    Box(c.x1, c.y1, c.x2, c.y2, 9, 11, 0);
    SetColor(14);
    OutTextXY(c.x1 + 95, c.y1 + 7, c.What);
    Underline(m.pozice);
  }
  // The loop leaves pozice at 17: the loop that called us then sees a change of control.
}

// Width, height and cell size in their fields.
void DrawNumbers() {
  const Globals& g = G();
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetColor(15);
  OutTextXY(280, 63, NaStr(g.PoleSirka));
  OutTextXY(280, 98, NaStr(g.PoleVyska));
  OutTextXY(280, 133, NaStr(g.Velikost));
}

}  // namespace

void ApplySensitivity() {
  const Integer s = static_cast<Integer>(Misto[9].x2 - G().MysCit.x2 + 1);
  DefCitlivost(s, s);
}

void GetOblast(Integer x, Integer y, Byte& oblast, Byte& px, Byte& py) {
  const MenuState& m = MS();
  oblast = px = py = 0;
  for (Byte i = 1; i <= MaxButton; ++i) {
    const TMisto& c = Misto[i];
    if (c.x1 < x && x < c.x2 && c.y1 < y && y < c.y2) {
      oblast = i;
      break;
    }
  }
  if (oblast == 0 && m.Dilek != 0 && 120 < x && x < 120 + m.ViewSizeX && 220 < y &&
      y < 220 + m.ViewSizeY) {
    px = static_cast<Byte>((x - 120) / m.Dilek);
    py = static_cast<Byte>((y - 220) / m.Dilek);
    oblast = 18;
  }
  // The slider track counts only where its knob is.
  if (oblast == 9 && !(G().MysCit.x1 < x && x < G().MysCit.x2)) oblast = 0;
}

void ZmenBarvuTlacitka(Byte poz, Byte color, Byte color2) {
  if (poz < 1 || poz > MaxButton) return;
  const TMisto& c = Misto[poz];
  ZhasniKurzor();
  SetFillStyle(SolidFill, color);
  Bar(c.x1 + 2, c.y1 + 2, c.x2 - 2, c.y2 - 2);
  SetTextStyle(c.TeType, HorizDir, c.Size);
  SetTextJustify(c.Justify, CenterText);
  SetColor(color2);
  OutTextXY(c.x1 + c.x, c.y1 + c.y, c.What);
  if (poz >= 10 && poz <= 16) Underline(poz);
  ZobrazKurzor();
}

void NakresliMenu() {
  Globals& g = G();
  ZhasniKurzor();
  DrawPanel();
  DrawLabels();
  DrawSampleWindow();
  DrawEditingControls();
  DrawMenuButtons();
  DrawNumbers();
  Ctverec(1, 350, 330, g.Velikost, 3);
  // The knob, on the slider track's height.
  g.MysCit.y1 = 180;
  g.MysCit.y2 = 200;
  Box(g.MysCit.x1, 180, g.MysCit.x2, 200, 9, 11, 0);
  NakresliPole();
  ZobrazKurzor();
}

void Menu() {
  Globals& g = G();
  MenuState& m = MS();
  m.PlusMinus = false;
  CtiStandart();
  SetMenuPointerRange();
  NastavKurzor(200, 140);
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  ZobrazKurzor();
  NakresliMenu();
  ApplySensitivity();
  m.PoziceOld = 0;
  g.HraPoprve = true;
  g.UkonciProgram = false;
  g.PoziceZaznam = 0;
  CreateLog();
  do {
    Pass();
  } while (!g.UkonciProgram);
}

void RefreshAfterLoad(Byte oldVelikost) {
  Globals& g = G();
  SetFillStyle(SolidFill, 0);
  Bar(348, 328, static_cast<Integer>(352 + oldVelikost), static_cast<Integer>(332 + oldVelikost));
  const TMisto& track = Misto[9];  // the slider track
  g.MysCit.y1 = track.y1;
  g.MysCit.y2 = track.y2;
  Zmen1az6(1, g.PoleSirka);
  Zmen1az6(3, g.PoleVyska);
  Zmen1az6(5, g.Velikost);
  g.MysCit.x2 = static_cast<Integer>(g.MysCit.x1 + 20);
  Ctverec(1, 350, 330, g.Velikost, 3);
  ApplySensitivity();
  SetFillStyle(SolidFill, 9);
  Bar(track.x1, track.y1, track.x2, track.y2);
  Box(g.MysCit.x1, g.MysCit.y1, g.MysCit.x2, g.MysCit.y2, 9, 11, 0);
  NakresliPole();
}
