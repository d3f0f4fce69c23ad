// The game screen: the board on the left, six buttons on the right, the starting hole, the
// drag of a peg (with chain jumps on the right button), the history keys and the end test.
#include "game/play.h"

#include <array>
#include <string>

#include "board/board.h"
#include "board/render.h"
#include "board/rules.h"
#include "game/solver_panel.h"
#include "movelog/log.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "shell/cursors.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "ui/kit.h"
#include "ui/message.h"

namespace {

constexpr int ButCount = 6;
constexpr Integer ButX1 = 470, ButX2 = 635, ButY1 = 20, ButSize = 30, ButMezi = 20;

const std::array<std::string, ButCount + 1> Napisy = {
    "", "HLAVNI MENU", "O TAH ZPET", "VSECHNO ZPET", "LET DO IT ME", "TAH DOPREDU", "JED DO KONCE"};

struct TPodTrz {
  Integer x1, x2;
};
// Hot-letter underlines, offsets from ButX1.
const std::array<TPodTrz, ButCount + 1> Podtrz = {
    {{0, 0}, {10, 25}, {20, 32}, {8, 20}, {8, 20}, {60, 70}, {8, 15}}};

Integer ButTop(int k) {
  return static_cast<Integer>(ButY1 + (k - 1) * (ButSize + ButMezi));
}
Integer CellX0(int x) {
  return static_cast<Integer>(PocX + (x - 1) * (G().Velikost + Mezi));
}
Integer CellY0(int y) {
  return static_cast<Integer>(PocY + (y - 1) * (G().Velikost + Mezi));
}

// A cell of the board's shape (the marker value 200 and 0 are none).
bool IsBoardCell(Byte x, Byte y) {
  const Globals& g = G();
  return x >= 1 && x <= g.PoleSirka && y >= 1 && y <= g.PoleVyska && Cell(x, y) != 0;
}

void GetMousePosition(Byte& Mx, Byte& My) {
  const Globals& g = G();
  Mx = My = 0;
  const int pitch = g.Velikost + Mezi;
  if (g.Hor > 10 && g.Hor < pitch * g.PoleSirka + 10 && g.Ver > 10 &&
      g.Ver < pitch * g.PoleVyska + 10) {
    Mx = static_cast<Byte>((g.Hor - 10) / pitch + 1);
    My = static_cast<Byte>((g.Ver - 10) / pitch + 1);
    if (Cell(Mx, My) == 0) Mx = My = 0;
  }
}

void GetMousePositionOfButtons(Byte& c) {
  const Globals& g = G();
  c = 0;
  if (g.Hor > ButX1 && g.Hor < ButX2) {
    for (int k = 1; k <= ButCount; ++k) {
      if (50 * k - 30 < g.Ver && g.Ver < 50 * k) c = static_cast<Byte>(k);
    }
  }
}

// Repaints the face of cell (x, y) and its sprite, leaving the bevel as it is.
void ZmenBarvuCtverce(Byte zervinek, Byte x, Byte y, Byte color) {
  const Integer x0 = CellX0(x), y0 = CellY0(y), v = G().Velikost;
  ZhasniKurzor();
  SetFillStyle(SolidFill, color);
  Bar(x0 + 2, y0 + 2, x0 + v - 2, y0 + v - 2);
  if (zervinek == 1)
    Zervik(x0 + v / 2 - 8, y0 + v / 2 - 8);
  else
    Zervik2(x0 + v / 2 - 8, y0 + v / 2 - 4);
  ZobrazKurzor();
}

// Draws in the text style in force: font 8, size 1, centred both ways.
void ZmenBarvuButtonu(Byte ktery, Byte color, Byte colortext) {
  if (ktery < 1 || ktery > ButCount) return;
  const Integer y1 = ButTop(ktery);
  ZhasniKurzor();
  SetFillStyle(SolidFill, color);
  Bar(472, y1 + 2, 632, y1 + 27);
  SetColor(colortext);
  OutTextXY(552, y1 + 10, Napisy[ktery]);
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(ButX1 + Podtrz[ktery].x1, y1 + 25, ButX1 + Podtrz[ktery].x2, y1 + 25);
  ZobrazKurzor();
}

// A jump made on the screen: recorded at once, and it ends any redo history.
void RecordMove(Byte ox, Byte oy, Byte kx, Byte ky) {
  ZaznamenejDoSouboru(TahRec{ox, oy, kx, ky});
  G().NesmisDopredu = true;
  G().Hladina = 0;
}

class GameScreen {
 public:
  bool Run();

 private:
  void DrawScreen();
  void HoverCell();
  void HoverButton();
  void Press();
  void ChooseStartingHole();
  void HandleKey();
  void CarryPeg();
  void HoverWhileCarrying();
  void PutDown();
  bool IsLegalTarget() const;
  void Jump(Byte typ);
  void DoButton(Byte button);

  Byte PoleX = 0, PoleY = 0;
  Byte PoleXOld = 200, PoleYOld = 200;
  Byte OdkudX = 0, OdkudY = 0;
  Byte Cudl = 0, CudlOld = 0;
  bool Stop = false;
};

void GameScreen::DoButton(Byte button) {
  switch (button) {
    case 1:
      Stop = true;
      break;
    case 2:
      OTahZpet();
      break;
    case 3:
      VsechnoZpet();
      break;
    case 4:
      SearchForEnd();
      break;
    case 5:
      OTahDopredu();
      break;
    case 6:
      JedDoKonce();
      break;
    default:
      break;
  }
}

// The cell under the pointer is an empty hole the lifted peg can jump to.
bool GameScreen::IsLegalTarget() const {
  return PoleX != 0 && Cell(PoleX, PoleY) == 2 && ObJeden(OdkudX, OdkudY, PoleX, PoleY);
}

// The jump of the lifted peg to the cell under the pointer, which is drawn with typ: a peg
// when it is put down, a hole while it stays in the hand.
void GameScreen::Jump(Byte typ) {
  PutCtverec(OdkudX, OdkudY, 2, 3);
  PutCtverec(PoleX, PoleY, typ, 8);
  Cell(OdkudX, OdkudY) = 2;
  Cell(PoleX, PoleY) = 1;
  RecordMove(OdkudX, OdkudY, PoleX, PoleY);
  NulujObJeden(2, OdkudX, OdkudY, PoleX, PoleY);
}

// The hover of the cells while a peg is carried: the source keeps its look, a legal target
// lights up in colour 10, any other cell in colour 4.
void GameScreen::HoverWhileCarrying() {
  if (PoleX == PoleXOld && PoleY == PoleYOld) return;
  const bool oldSource = PoleXOld == OdkudX && PoleYOld == OdkudY;
  if (IsBoardCell(PoleXOld, PoleYOld) && !oldSource)
    ZmenBarvuCtverce(Cell(PoleXOld, PoleYOld), PoleXOld, PoleYOld, 3);
  const bool newSource = PoleX == OdkudX && PoleY == OdkudY;
  if (IsBoardCell(PoleX, PoleY) && !newSource)
    ZmenBarvuCtverce(Cell(PoleX, PoleY), PoleX, PoleY, IsLegalTarget() ? 10 : 4);
  PoleXOld = PoleX;
  PoleYOld = PoleY;
}

// The left button is up (or another joined it): the peg jumps to a legal target under the
// pointer, or goes back to its source.
void GameScreen::PutDown() {
  GetMousePosition(PoleX, PoleY);
  if (IsLegalTarget()) {
    Jump(1);
  } else {
    PutCtverec(OdkudX, OdkudY, 1, 3);
    if (PoleX != 0) PutCtverec(PoleX, PoleY, Cell(PoleX, PoleY), 8);
  }
}

// The left button went down on a peg: carry it until the button is released (or another
// button joins), making a chain jump whenever the right button alone is pressed over a
// legal target.
void GameScreen::CarryPeg() {
  Globals& g = G();
  OdkudX = PoleX;
  OdkudY = PoleY;
  PutCtverec(OdkudX, OdkudY, 2, 8);
  DefGrafKurzor(0, 0, CursorZervinek[0]);
  PoleXOld = OdkudX;
  PoleYOld = OdkudY;
  while (g.Stisk == 1) {
    Poll();
    GetMousePosition(PoleX, PoleY);
    if (g.Stisk == 2 && IsLegalTarget()) {
      do Poll();
      while (g.Stisk == 2);
      Jump(2);  // the peg stays in the hand
      OdkudX = PoleX;
      OdkudY = PoleY;
      g.Stisk = 1;
    }
    HoverWhileCarrying();
  }
  PutDown();
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  // Every put-down asks again once no jump is left, even one that made no move.
  if (KonecHry() && OhlasKonec()) Stop = true;
}

// The board as the game left it (or, after an edit, the full board again) and the buttons.
void GameScreen::DrawScreen() {
  Globals& g = G();
  ZhasniKurzor();
  ClearDevice();
  ZobrazKurzor();
  if (g.ZmenaPole) {
    g.ZmenaPole = false;
    VsechnoZpet();
  } else {
    NakresliSachovnici(g.Pole, true);
  }
  ZhasniKurzor();
  SetTextStyle(ComplexFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
  for (int k = 1; k <= ButCount; ++k) {
    const Integer y1 = ButTop(k);
    Box(ButX1, y1, ButX2, y1 + ButSize, 9, 11, 1);
    SetColor(14);
    OutTextXY(552, y1 + 10, Napisy[k]);
    SetLineStyle(SolidLn, 0, NormWidth);
    Line(ButX1 + Podtrz[k].x1, y1 + 25, ButX1 + Podtrz[k].x2, y1 + 25);
  }
  DefRozsahX(1, 639);
  DefRozsahY(1, 479);
  ZobrazKurzor();
}

void GameScreen::HoverCell() {
  if (PoleX == PoleXOld && PoleY == PoleYOld) return;
  if (IsBoardCell(PoleXOld, PoleYOld))
    ZmenBarvuCtverce(Cell(PoleXOld, PoleYOld), PoleXOld, PoleYOld, 3);
  if (IsBoardCell(PoleX, PoleY)) ZmenBarvuCtverce(Cell(PoleX, PoleY), PoleX, PoleY, 8);
  PoleXOld = PoleX;
  PoleYOld = PoleY;
}

void GameScreen::HoverButton() {
  GetMousePositionOfButtons(Cudl);
  if (Cudl == CudlOld) return;
  if (CudlOld != 0) ZmenBarvuButtonu(CudlOld, 9, 14);
  if (Cudl != 0) ZmenBarvuButtonu(Cudl, 4, 15);
  CudlOld = Cudl;
}

// The first press on a cell of a new game empties it: the starting hole, the log's first
// record.
void GameScreen::ChooseStartingHole() {
  Globals& g = G();
  VybyjStisk();
  PutCtverec(PoleX, PoleY, 2, 3);
  Cell(PoleX, PoleY) = 2;
  g.HraPoprve = false;
  RecordStart(IndexOf(PoleX, PoleY));
  g.ZmenaPole = false;
}

// The left button alone is down: the starting hole, a button, a peg to pick up, each tested
// in turn.
void GameScreen::Press() {
  if (G().HraPoprve && PoleX != 0) ChooseStartingHole();
  if (Cudl != 0) {
    VybyjStisk();
    DoButton(Cudl);
  }
  if (PoleX != 0 && Cell(PoleX, PoleY) == 1) CarryPeg();
}

// One key per pass: the hot letter of a button.
void GameScreen::HandleKey() {
  char ch = 0;
  ReadChar(ch);
  switch (ch) {
    case 'H':
      Stop = true;
      break;
    case 'O':
      DoButton(2);
      break;
    case 'V':
      DoButton(3);
      break;
    case 'L':
      DoButton(4);
      break;
    case 'D':
      DoButton(5);
      break;
    case 'J':
      DoButton(6);
      break;
    default:
      break;
  }
}

bool GameScreen::Run() {
  if (BoardDoesNotFit()) return false;
  DrawScreen();
  do {
    Poll();
    GetMousePosition(PoleX, PoleY);
    HoverCell();
    HoverButton();
    if (G().Stisk == 1) Press();
    if (KeyPressed()) HandleKey();
  } while (!Stop);
  ZhasniKurzor();
  ClearDevice();
  ZobrazKurzor();
  return true;
}

}  // namespace

bool Hra() {
  GameScreen o;
  return o.Run();
}
