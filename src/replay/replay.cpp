// The replay screen: the move log played back from the full board, each next move shown as a
// red arrow. It works on its own copy of the board and reads the log from its start, so
// neither Pole nor the log nor the game screen's position in it change.
#include "replay/replay.h"

#include <array>
#include <string>

#include "board/board.h"
#include "board/render.h"
#include "board/rules.h"
#include "movelog/log.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "shell/globals.h"
#include "shell/menu_state.h"
#include "shell/mouse.h"
#include "ui/kit.h"
#include "ui/message.h"

namespace {

constexpr int ButPocet = 3;
constexpr Integer ButX1 = 470, ButX2 = 635;
constexpr Integer ButY1 = 20, ButSizeY = 30, ButMezi = 20;

struct TPodtrzi {
  Integer x1, x2;
};
const std::array<std::string, ButPocet + 1> Butt = {"", "POKRACUJ", "HLAVNI MENU", "VSECHNY TAHY"};
constexpr std::array<TPodtrzi, ButPocet + 1> PodTrzi = {{{0, 0}, {28, 42}, {10, 25}, {5, 15}}};

// The replay button under the pointer, from its height alone: the pointer is held on the
// button column.
Byte GetPosition() {
  for (int a = 1; a <= ButPocet; ++a) {
    if (50 * a - 30 < G().Ver && G().Ver < 50 * a) return static_cast<Byte>(a);
  }
  return 0;
}

void PutCtverec2(Integer xy, Byte typ, Byte color) {
  int x, y;
  CoordsOf(xy, x, y);
  PutCtverec(static_cast<Byte>(x), static_cast<Byte>(y), typ, color);
}

void SetII(Integer index, Byte code) {
  MS().PoleII[static_cast<std::size_t>(index - 1)] = code;
}

void DrawButtons() {
  for (int a = 1; a <= ButPocet; ++a) {
    const Integer y1 = static_cast<Integer>(ButY1 + (a - 1) * (ButSizeY + ButMezi));
    Box(ButX1, y1, ButX2, static_cast<Integer>(y1 + ButSizeY), 8, 11, 1);
    SetTextJustify(CenterText, CenterText);
    SetTextStyle(ComplexFont, HorizDir, 1);
    SetColor(14);
    OutTextXY(553, static_cast<Integer>(y1 + 10), Butt[a]);
    SetLineStyle(SolidLn, 0, NormWidth);
    Line(static_cast<Integer>(ButX1 + PodTrzi[a].x1), static_cast<Integer>(y1 + 25),
         static_cast<Integer>(ButX1 + PodTrzi[a].x2), static_cast<Integer>(y1 + 25));
  }
}

// The three refusals, each with its message; true when the replay may not open.
bool Refused() {
  if (G().ZmenaPole) {
    Zprava("Hra nelze prehrat, protoze", "hraci pole bylo zmeneno.");
    return true;
  }
  // On the log's length, not on the position: a line the solver has just put behind the
  // starting hole is replayed too.
  if (LogLength() < 2) {
    Zprava("Hra nelze prehrat, protoze", "nejsou zname zadne tahy.");
    return true;
  }
  return BoardDoesNotFit();
}

// The buttons, the pointer held on their column, and the full board.
void DrawScreen() {
  ZhasniKurzor();
  ClearDevice();
  DrawButtons();
  ZobrazKurzor();
  DefRozsahX(ButX1, ButX2);
  DefRozsahY(ButY1, 150);
  NakresliSachovnici(G().Pole, false);
}

int CellCount() {
  return G().PoleSirka * G().PoleVyska;
}

// The log's first record is the starting hole: it is emptied on the screen, and the working
// board starts as the full board without it.
void EmptyStartingHole() {
  Globals& g = G();
  g.Zaznam.Seek(0);
  g.ZaznamHlp1 = ReadStartRecord();
  PutCtverec2(g.ZaznamHlp1, 2, 3);
  const int cells = CellCount();
  MS().PoleII.assign(static_cast<std::size_t>(cells), 0);
  for (int i = 1; i <= cells; ++i) SetII(static_cast<Integer>(i), (*g.Pole)[i] == 0 ? 0 : 1);
  SetII(g.ZaznamHlp1, 2);
  MS().VsechnyTahyZobrazeny = false;
}

// The next move into ZaznamHlp1 and ZaznamHlp2; false at the log's end, which is the first
// pair that cannot be read whole. A move that does not fit the board ends the program.
bool ReadNextMove() {
  Globals& g = G();
  return TryReadMoveRecords(g.ZaznamHlp1, g.ZaznamHlp2);
}

// Nothing is left to go on to: "POKRACUJ" is wiped out.
void WipeContinueButton() {
  ZhasniKurzor();
  SetFillStyle(SolidFill, 0);
  Bar(468, 18, 637, 52);
  ZobrazKurzor();
}

// Waits for the player with the next move's arrow on the board: true when the player leaves
// the replay, false to carry the move out. The move overview may be asked for meanwhile.
bool WaitForThePlayer() {
  Globals& g = G();
  bool Quit = false;
  Poll();
  char ch = ' ';
  while (g.Stisk != 1 && ch != Enter && ch != Esc && ch != 'H' && ch != 'P') {
    Poll();
    if (g.Stisk == 1) {
      VybyjStisk();
      switch (GetPosition()) {
        case 1:
          g.Stisk = 1;
          break;
        case 2:
          Quit = true;
          g.Stisk = 1;
          break;
        case 3:
          ZobrazVsechnyTahy();
          break;
        default:
          break;
      }
    }
    if (KeyPressed()) {
      ReadChar(ch);
      if (ch == Esc || ch == 'H') Quit = true;
      if (ch == 'V') ZobrazVsechnyTahy();
    }
  }
  return Quit;
}

// The move on the working board and on the screen. What the log holds is carried out; the
// moves are not tested against the rules (their places were checked as they were read).
void CarryOutMove() {
  Globals& g = G();
  SetII(g.ZaznamHlp1, 2);
  SetII(g.ZaznamHlp2, 1);
  SetII(GetMeziZervik(g.ZaznamHlp1, g.ZaznamHlp2), 2);
  if (MS().VsechnyTahyZobrazeny) {
    // The whole board again, which wipes the overview's arrows.
    TPoleBlock copy{MS().PoleII};
    NakresliSachovnici(&copy, true);
    MS().VsechnyTahyZobrazeny = false;
  } else {
    PutCtverec2(g.ZaznamHlp1, 2, 3);
    PutCtverec2(g.ZaznamHlp2, 1, 3);
    UpravMeziZervik(2, g.ZaznamHlp1, g.ZaznamHlp2, false);
  }
}

// The whole log was shown: a click or a key, with the pointer held on "HLAVNI MENU".
void WaitAtTheEnd() {
  Globals& g = G();
  DefRozsahY(70, 100);
  do {
    Poll();
  } while (g.Stisk == 0 && !KeyPressed());
  if (KeyPressed()) {
    char ch = ' ';
    ReadChar(ch);
  }
  // The band the pointer is held on lies partly over the main menu's HRA and KONEC
  // buttons: a button still down when the menu comes back would be taken there as a press
  // on one of them.
  VybyjStisk();
}

}  // namespace

bool PrehrajHru() {
  if (Refused()) return false;
  DrawScreen();
  EmptyStartingHole();

  bool Quit = false, Nasili = false;
  while (!Quit) {
    if (!ReadNextMove()) {
      Quit = true;
      Nasili = true;
      WipeContinueButton();
      break;
    }
    Sip(G().ZaznamHlp1, G().ZaznamHlp2, true);
    Quit = WaitForThePlayer();
    if (!Quit) CarryOutMove();
  }

  MS().PoleII.clear();
  MS().PoleII.shrink_to_fit();
  if (Nasili) WaitAtTheEnd();
  ZhasniKurzor();
  ClearDevice();
  SetMenuPointerRange();
  ZobrazKurzor();
  return true;
}
