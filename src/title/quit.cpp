// The quit dialog: asks for confirmation and, on yes, releases the board and removes the log.
#include "movelog/log.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/halt.h"
#include "platform/keyboard.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "title/title.h"
#include "ui/kit.h"
#include "ui/message.h"

namespace {

constexpr Integer a1 = 50, b1 = 200, a2 = 590, b2 = 300;
constexpr Integer box1x1 = 150, box2x2 = 490, boxsize = 100, boxy1 = 250, boxy2 = 280;

bool OnYes(Integer x, Integer y) {
  return box1x1 < x && x < box1x1 + boxsize && boxy1 < y && y < boxy2;
}
bool OnNo(Integer x, Integer y) {
  return box2x2 - boxsize < x && x < box2x2 && boxy1 < y && y < boxy2;
}

// The clean-up of a confirmed quit; the main menu then ends without reading another key.
void Quit() {
  Globals& g = G();
  DisposePole();
  g.Zaznam.Close();
  if (int err = dos::Erase(kMoveLogName); err != 0) RunError(err);
  g.UkonciProgram = true;
}

// The question "Opravdu chcete skoncit?" with ANO and NE, the pointer held inside it.
void DrawQuestion() {
  Frame(a1 + 6, b1 + 6, a2 - 6, b2 - 6, 9, 1, true);
  Box(box1x1, boxy1, box1x1 + boxsize, boxy2, 3, 11, 0);
  Box(box2x2 - boxsize, boxy1, box2x2, boxy2, 3, 11, 0);
  SetColor(14);
  SetTextStyle(ComplexFont, HorizDir, 2);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(320, 220, "Opravdu chcete skoncit?");
  OutTextXY(200, 260, "ANO");
  OutTextXY(440, 260, "NE");
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(178, 275, 192, 275);
  Line(425, 275, 439, 275);
  DefRozsahX(a1 + 50, a2 - 50);
  DefRozsahY(b1 + 10, b2 - 10);
}

// True for ANO, A or Enter, false for NE, N or Esc.
bool Confirmed() {
  Globals& g = G();
  char ch = ' ';
  do {
    if (KeyPressed()) {
      ReadChar(ch);
      if (ch == 'A' || ch == Enter) return true;
      if (ch == 'N') ch = Esc;
    }
    // Any button counts; the answer is where the buttons come up.
    ZjistiKurzor(g.Stisk, g.Hor, g.Ver);
    if (g.Stisk != 0) {
      VybyjStisk();
      if (OnYes(g.Hor, g.Ver)) return true;
      if (OnNo(g.Hor, g.Ver)) ch = Esc;
    }
  } while (ch != Esc);
  return false;
}

}  // namespace

void Ukoncit() {
  ZhasniKurzor();
  SavedView under;
  SaveView(a1, b1, a2, b2, under);
  DrawQuestion();
  ZobrazKurzor();
  if (Confirmed()) {
    Quit();  // the screen stays as it is: the program ends
    return;
  }
  ZhasniKurzor();
  RestView(a1, b1, under);
  SetMenuPointerRange();
  ZobrazKurzor();
}
