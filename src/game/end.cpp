// The end-of-game announcement: a verdict by the pegs left and the question whether to go on.
#include <algorithm>
#include <array>
#include <string>

#include "board/rules.h"
#include "game/play.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "ui/kit.h"
#include "ui/message.h"

namespace {

constexpr int pocethlasek = 6;
// Indexed by the pegs left; six or more share the last.
const std::array<std::string, pocethlasek + 1> texty = {
    "",
    "!! BLAHOPREJI K VITEZSTVI, JSI GENIUS !!",
    "! DOBRE, 2 ZBYLE ZERVINY, TO JESTE UJDE !",
    "3 ZBYLE ZERVINY, NIC MOC, ZAPOJ VIC MOZEK...",
    "4 ZBYLE ZERVINY, DOST SPATNE, MUSIS PRIDAT...",
    "5 ZBYL. ZERVINU, HRUZA! KDO TE UCIL MYSLET ?",
    "PRESEDNI SI, ASI SI SEDIS NA VEDENI.",
};

constexpr Integer vx1 = 5, vy1 = 180, vx2 = 635, vy2 = 300;
constexpr Integer buty1 = 255, buty2 = 285, butsizex = 100, butvzdal = 50;
constexpr Integer yesX1 = 320 - butvzdal - butsizex, yesX2 = 320 - butvzdal;
constexpr Integer noX1 = 320 + butvzdal, noX2 = 320 + butvzdal + butsizex;

// The verdict for the pegs left, the question and the buttons ANO and NE.
void DrawVerdict(Integer ZbyleZerviny) {
  ZmenBarvu(2, 32);  // dark red; stays for the rest of the run
  Frame(vx1 + 6, vy1 + 6, vx2 - 6, vy2 - 6, 14, 2, true);
  SetColor(15);
  SetTextStyle(ComplexFont, HorizDir, 2);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(320, 210, texty[ZbyleZerviny]);
  SetColor(7);
  SetTextStyle(ComplexFont, HorizDir, 1);
  OutTextXY(320, 235, "Chcete pokracovat v teto hre?");
  Box(yesX1, buty1, yesX2, buty2, 8, 11, 0);
  Box(noX1, buty1, noX2, buty2, 8, 11, 0);
  SetColor(14);
  OutTextXY(yesX1 + butsizex / 2, 265, "ANO");
  OutTextXY(noX1 + butsizex / 2, 265, "NE");
}

// The answer by button or key: true when the player leaves the game screen (NE, N or
// Enter), false to go on (ANO, A or Esc).
bool LeavesTheGame() {
  Globals& g = G();
  char ch = ' ';
  bool result = false;
  do {
    ZjistiKurzor(g.Stisk, g.Hor, g.Ver);
    if (g.Stisk == 1) {
      VybyjStisk();  // the answer is where the button comes up
      const bool inRow = buty1 < g.Ver && g.Ver < buty2;
      if (inRow && yesX1 < g.Hor && g.Hor < yesX2) ch = Esc;
      if (inRow && noX1 < g.Hor && g.Hor < noX2) {
        ch = Esc;
        result = true;
      }
    }
    if (KeyPressed()) {
      ReadChar(ch);
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      if (ch == Enter || ch == 'N') result = true;
    }
  } while (ch != Enter && ch != Esc && ch != 'A' && ch != 'N');
  return result;
}

}  // namespace

bool OhlasKonec() {
  // The game screen calls this only with a peg on the board; clamp anyway so that an empty
  // board cannot index past the table.
  const Integer ZbyleZerviny = std::clamp<Integer>(PegCount(), 1, pocethlasek);

  ZhasniKurzor();
  SavedView under;
  SaveView(vx1, vy1, vx2, vy2, under);
  DrawVerdict(ZbyleZerviny);
  ZobrazKurzor();

  const bool result = LeavesTheGame();

  ZhasniKurzor();
  RestView(vx1, vy1, under);
  ZobrazKurzor();
  return result;
}
