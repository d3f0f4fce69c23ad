/*
 * Draws the board, single cells and the menu's small preview from the global board sizes.
 * NakresliSachovnici and PutCtverec both place cells with CellOrigin and paint them with Ctverec,
 * so a cell redrawn alone lands exactly on its place in the full board. Those two and NakresliPole
 * wrap their drawing in ZhasniKurzor and ZobrazKurzor; Ctverec, Zervik and Zervik2 do not, so code
 * calling them directly has to see to the cursor itself.
 */
#include "board/render.h"

#include "board/board.h"
#include "platform/graph.h"
#include "shell/menu_state.h"
#include "shell/mouse.h"
#include "ui/message.h"

namespace {

// The peg: '0' leaves the pixel, '1' the dark outline, '2' the bright body.
constexpr const char* kPeg[16] = {
    "0000111111110000", "0001122222211000", "0011222222221100", "0012222222222100",
    "0012222222222100", "0011222222221100", "0011122222211100", "0012111111112100",
    "0012222222222100", "0012222222222100", "0012222222222100", "0012222222222100",
    "0012222222222100", "0011222222221100", "0001122222211000", "0000111111110000",
};
// The empty hole: a dark oval, '1' the outline colour.
constexpr const char* kHole[8] = {
    "0000111111110000", "0001111111111000", "0011111111111100", "0011111111111100",
    "0011111111111100", "0011111111111100", "0001111111111000", "0000111111110000",
};

// The preview's top left corner in the main menu, and the side it fits into.
constexpr Integer kViewX = 120, kViewY = 220;
constexpr Integer kViewSize = 200;

// Each row must hold at least 16 characters; SouX and SouY are the sprite's top left corner.
void DrawSprite(const char* const* rows, int height, Integer SouX, Integer SouY) {
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < 16; ++c) {
      switch (rows[r][c]) {
        case '1':
          PutPixel(static_cast<Integer>(SouX + c), static_cast<Integer>(SouY + r), BZervikStin);
          break;
        case '2':
          PutPixel(static_cast<Integer>(SouX + c), static_cast<Integer>(SouY + r), BZervik);
          break;
        default:
          break;
      }
    }
  }
}

// Serves columns and rows alike, since both axes start at PocX. Cell 1 sits at PocX itself; with
// Velikost 25, cell 3 starts 2 * (25 + Mezi) further on.
Integer CellOrigin(int i) {
  return static_cast<Integer>(PocX + (i - 1) * (G().Velikost + Mezi));
}

}  // namespace

void Zervik(Integer SouX, Integer SouY) {
  DrawSprite(kPeg, 16, SouX, SouY);
}

void Zervik2(Integer SouX, Integer SouY) {
  DrawSprite(kHole, 8, SouX, SouY);
}

void Ctverec(Byte zervinek, Integer x, Integer y, Integer size, Byte barva) {
  auto I = [](int v) { return static_cast<Integer>(v); };
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(BSvetlo);
  Line(I(x + 1), I(y + 1), I(x + size - 2), I(y + 1));
  Line(I(x + 1), I(y + 1), I(x + 1), I(y + size - 2));
  SetColor(BStin);
  Line(I(x + 1), I(y + size - 1), I(x + size - 1), I(y + size - 1));
  Line(I(x + size - 1), I(y + 1), I(x + size - 1), I(y + size - 1));
  // Callers rely on the state left here: colour 3 and thick lines.
  SetColor(BPlocha);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetFillStyle(SolidFill, barva);
  Bar(I(x + 2), I(y + 2), I(x + size - 2), I(y + size - 2));
  // Centres the sprite by half its size. With size 25, h is 12: the 16 x 16 peg starts 4 pixels in
  // from the left and top, the 8 rows of the hole start 12 - 4 = 8 pixels down. Any code other
  // than 1 gets the hole.
  const int h = size / 2;
  if (zervinek == 1) {
    Zervik(I(x + h - 8), I(y + h - 8));
  } else {
    Zervik2(I(x + h - 8), I(y + h - 4));
  }
}

// With necelou set, the cells appear as they stand, peg or hole. Cells of code 0 are skipped
// rather than erased, so whatever the screen showed there remains.
void NakresliSachovnici(const TPoleBlock* P, bool necelou) {
  const Globals& g = G();
  ZhasniKurzor();
  for (int yy = 1; yy <= g.PoleVyska; ++yy) {
    for (int xx = 1; xx <= g.PoleSirka; ++xx) {
      const Byte c = (*P)[(yy - 1) * g.PoleSirka + xx];
      const Integer sx = CellOrigin(xx), sy = CellOrigin(yy);
      if (necelou) {
        if (c == 1 || c == 2) Ctverec(c, sx, sy, g.Velikost, BPlocha);
      } else if (c != 0) {
        // The whole board shows every hole with a peg: the starting position.
        Ctverec(1, sx, sy, g.Velikost, BPlocha);
      }
    }
  }
  ZobrazKurzor();
}

void PutCtverec(Byte x, Byte y, Byte typ, Byte color) {
  // Leaves before ZhasniKurzor, so the pair of cursor calls stays balanced.
  if (typ == 0) return;
  ZhasniKurzor();
  Ctverec(typ, CellOrigin(x), CellOrigin(y), G().Velikost, color);
  ZobrazKurzor();
}

void NakresliPole() {
  const Globals& g = G();
  MenuState& m = MS();
  auto I = [](int v) { return static_cast<Integer>(v); };
  ZhasniKurzor();
  SetFillStyle(SolidFill, 3);
  Bar(118, 218, 321, 421);
  // The longer side decides, which keeps the cells square and the preview within kViewSize. For a
  // 7 x 5 board, Dilek is 200 / 7 = 28 and the preview measures 196 x 140; the division's
  // remainder stays blank.
  m.Dilek = static_cast<Byte>(kViewSize / (g.PoleSirka >= g.PoleVyska ? g.PoleSirka : g.PoleVyska));
  m.ViewSizeX = I(g.PoleSirka * m.Dilek);
  m.ViewSizeY = I(g.PoleVyska * m.Dilek);
  // The outline keeps whatever line style the previous drawing left: thick after a full
  // menu drawing, thin while an arrow repeats this redraw.
  SetColor(1);
  Rectangle(kViewX, kViewY, I(kViewX + m.ViewSizeX), I(kViewY + m.ViewSizeY));
  SetLineStyle(SolidLn, 0, NormWidth);
  for (int i = 1; i < g.PoleSirka; ++i) {
    const Integer x = I(kViewX + m.Dilek * i);
    Line(x, kViewY + 1, x, I(kViewY - 1 + m.ViewSizeY));
  }
  for (int i = 1; i < g.PoleVyska; ++i) {
    const Integer y = I(kViewY + m.Dilek * i);
    Line(kViewX + 1, y, I(kViewX - 1 + m.ViewSizeX), y);
  }
  SetFillStyle(SolidFill, 0);
  for (int y = 1; y <= g.PoleVyska; ++y) {
    for (int x = 1; x <= g.PoleSirka; ++x) {
      if (Polexy(static_cast<Byte>(y), static_cast<Byte>(x)) == 0) {
        // Fills only the inside, keeping the grid lines. With Dilek 28, column 1 is filled from
        // 121 to 147, between the lines at 120 and 148.
        Bar(I(kViewX + m.Dilek * (x - 1) + 1), I(kViewY + m.Dilek * (y - 1) + 1),
            I(kViewX + m.Dilek * x - 1), I(kViewY + m.Dilek * y - 1));
      }
    }
  }
  ZobrazKurzor();
}

// Not a silent test: when it returns true it has already shown the message. Each cell counts as
// Velikost + 1 pixels, so 15 columns of 25 need 390, and a product equal to the limit is already
// too large.
bool BoardDoesNotFit() {
  const Globals& g = G();
  if (g.PoleSirka * (g.Velikost + 1) < MaxVynasobeniX &&
      g.PoleVyska * (g.Velikost + 1) < MaxVynasobeniY)
    return false;
  Zprava("Velikost pole je prilis velka,", "upravte rozmer nebo velikost.");
  return true;
}
