#include "ui/kit.h"

#include "platform/console.h"
#include "platform/graph.h"
#include "platform/halt.h"
#include "shell/mouse.h"

namespace {

Integer I(int v) {
  return static_cast<Integer>(v);
}

// The light top and left edges and the shadow bottom and right edges of a raised panel.
void PanelEdges(Integer x1, Integer y1, Integer x2, Integer y2, Integer CSvetlo, Integer CStin) {
  SetColor(static_cast<Word>(CSvetlo));
  Line(I(x1 + 1), I(y1 + 1), I(x2 - 2), I(y1 + 1));
  Line(I(x1 + 1), I(y1 + 1), I(x1 + 1), I(y2 - 2));
  SetColor(static_cast<Word>(CStin));
  Line(I(x1 + 1), I(y2 - 1), I(x2 - 1), I(y2 - 1));
  Line(I(x2 - 1), I(y1 + 1), I(x2 - 1), I(y2 - 1));
}

// Half of d, rounded to the nearest integer, halves away from zero.
Integer HalfRounded(int d) {
  return I(d >= 0 ? (d + 1) / 2 : -((-d + 1) / 2));
}

// A dialog window's stadium: its rectangle, whether it lies on its long side (Vodorovne),
// and the radius r of its round ends.
struct Stadium {
  Integer x1, y1, x2, y2;
  bool Vodorovne;
  Integer r;
};

// The outline of a lying stadium at distance vet outside it: semicircles on the left and
// right joined by straight lines along the top and bottom.
void Elipsa(const Stadium& st, int vet, Byte color) {
  const Integer x1 = st.x1, y1 = st.y1, x2 = st.x2, y2 = st.y2, r = st.r;
  const Word radius = static_cast<Word>(r + vet);
  SetColor(color);
  Arc(I(x1 + r), I(y1 + r), 90, 270, radius);
  Arc(I(x2 - r), I(y1 + r), 270, 90, radius);
  Line(I(x1 + r), I(y1 - vet), I(x2 - r), I(y1 - vet));
  Line(I(x1 + r), I(y2 + vet), I(x2 - r), I(y2 + vet));
}

// The same for an upright stadium: semicircles at the top and bottom, lines at the sides.
void Elipsa2(const Stadium& st, int vet, Byte color) {
  const Integer x1 = st.x1, y1 = st.y1, x2 = st.x2, y2 = st.y2, r = st.r;
  const Word radius = static_cast<Word>(r + vet);
  SetColor(color);
  Arc(I(x1 + r), I(y1 + r), 0, 180, radius);
  Arc(I(x1 + r), I(y2 - r), 180, 360, radius);
  Line(I(x1 - vet), I(y1 + r), I(x1 - vet), I(y2 - r));
  Line(I(x2 + vet), I(y1 + r), I(x2 + vet), I(y2 - r));
}

void Outline(const Stadium& st, int vet, Byte color) {
  if (st.Vodorovne) {
    Elipsa(st, vet, color);
  } else {
    Elipsa2(st, vet, color);
  }
}

}  // namespace

void ZmenBarvu(Byte kterou, Byte nakterou) {
  SetPaletteRegister(kterou, nakterou);
}

void Box(Integer x1, Integer y1, Integer x2, Integer y2, Integer CPlocha, Integer CSvetlo,
         Integer CStin) {
  SetLineStyle(SolidLn, 0, ThickWidth);
  PanelEdges(x1, y1, x2, y2, CSvetlo, CStin);
  // The colour and fill stay CPlocha: the main menu's drawing goes on with them.
  SetColor(static_cast<Word>(CPlocha));
  SetFillStyle(SolidFill, static_cast<Word>(CPlocha));
  Bar(I(x1 + 2), I(y1 + 2), I(x2 - 2), I(y2 - 2));
}

void StlacSe(Integer x1, Integer y1, Integer x2, Integer y2, Integer CPlocha, Integer CSvetlo,
             Integer CStin) {
  ZhasniKurzor();
  SetLineStyle(SolidLn, 0, ThickWidth);
  PanelEdges(x1, y1, x2, y2, CSvetlo, CStin);
  SetColor(static_cast<Word>(CPlocha));
  Rectangle(I(x1 + 3), I(y1 + 3), I(x2 - 3), I(y2 - 3));
  ZobrazKurzor();
}

void Frame(Integer x1, Integer y1, Integer x2, Integer y2, Byte BKolem, Byte BUvnitr,
           bool WithBlackAround) {
  const bool Vodorovne = x2 - x1 > y2 - y1;
  const Stadium st{x1, y1, x2, y2, Vodorovne, HalfRounded(Vodorovne ? y2 - y1 : x2 - x1)};
  SetLineStyle(SolidLn, 0, ThickWidth);
  Outline(st, 0, BKolem);
  // Two fills: first everything inside the outline becomes the outline colour, so the
  // second fill, bounded by a black outline, reaches every pixel whatever lay beneath.
  SetFillStyle(SolidFill, BKolem);
  FloodFill(I(x1 + st.r), I(y1 + st.r), BKolem);
  Outline(st, 0, 0);
  SetFillStyle(SolidFill, BUvnitr);
  FloodFill(I(x1 + st.r), I(y1 + st.r), 0);
  Outline(st, 0, BKolem);
  if (WithBlackAround) Outline(st, 2, 0);
}

void SaveView(Integer x1, Integer y1, Integer x2, Integer y2, SavedView& p) {
  p.size = ImageSize(x1, y1, x2, y2);
  if (p.size == 0) {
    // Every rectangle the program saves fits in one image; this one does not.
    ConsoleWrite("ZERVINY: cast obrazovky nelze ulozit", true);
    throw Halt{1};
  }
  p.image.assign(p.size, 0);
  GetImage(x1, y1, x2, y2, p.image.data());
}

void RestView(Integer x1, Integer y1, SavedView& p) {
  PutImage(x1, y1, p.image.data(), CopyPut);
  p.image.clear();
  p.image.shrink_to_fit();
  p.size = 0;
}

std::string NaStr(Integer co) {
  return std::to_string(co);
}
