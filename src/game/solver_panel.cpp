// The solver run: the working copy of the game's position, the progress panel, the cancel
// test, the hand-off of a found line into the move log as redo history, and the message
// when there is none.
#include "game/solver_panel.h"

#include "movelog/log.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/limits.h"
#include "platform/machine.h"
#include "shell/globals.h"
#include "shell/menu_state.h"
#include "shell/mouse.h"
#include "ui/kit.h"
#include "ui/message.h"

namespace {
constexpr Integer ax1 = 50, ay1 = 170, ax2 = 590, ay2 = 310;
constexpr Integer butpul = 50, buty1 = 260, buty2 = 290;
constexpr Integer rozdilX = 25;
// The row of numbers ends inside the frame: a level whose place lies at or beyond this x
// draws nothing (the frame's right end is at 584, the saved area ends at 590).
constexpr Integer kRowEnd = 585;
constexpr Integer kRowY = 230;

solver::Budget& GameBudget() {
  static solver::Budget budget;
  return budget;
}
}  // namespace

void SetSolverBudget(const solver::Budget& budget) {
  GameBudget() = budget;
}

solver::Options SolverOptions() {
  solver::Options options = GameBudget().ToOptions();
  // A page in a browser bounds the table further than the budget asks.
  options.tableBytes = platform::TableBytesBound(options.tableBytes);
  return options;
}

void SolverPanel::TellResultsInit() {
  ZhasniKurzor();
  SaveView(ax1, ay1, ax2, ay2, poin);
  Frame(56, 176, 584, 304, 12, 4, true);
  SetTextStyle(ComplexFont, HorizDir, 2);
  SetColor(15);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(320, 200, "Prubeh akce:");
  Box(320 - butpul, buty1, 320 + butpul, buty2, 5, 13, 0);
  SetColor(14);
  OutTextXY(320, 270, "ZRUSIT");
  SetTextJustify(LeftText, CenterText);
  ZobrazKurzor();
  OutX = 60;
  SetTextStyle(ComplexFont, HorizDir, 1);
}

void SolverPanel::TellResultsDestruct() {
  ZhasniKurzor();
  RestView(ax1, ay1, poin);
  ZobrazKurzor();
}

void SolverPanel::VnorujiSeDal(Word zervik) {
  SetColor(14);
  if (OutX < kRowEnd) OutTextXY(OutX, kRowY, NaStr(static_cast<Integer>(zervik)));
  OutX += rozdilX;
}

void SolverPanel::Prepis() {
  OutX -= rozdilX;
  SetColor(4);
  if (OutX < kRowEnd) OutTextXY(OutX, kRowY, std::string(1, static_cast<char>(219)));
}

void SolverPanel::TestToQuit(bool& q) {
  Globals& g = G();
  char& Ch = MS().Ch;
  Ch = ' ';
  if (KeyPressed()) ReadChar(Ch);
  ZjistiKurzor(g.Stisk, g.Hor, g.Ver);
  if (g.Stisk == 1 && g.Hor > 320 - butpul && g.Hor < 320 + butpul && g.Ver > buty1 &&
      g.Ver < buty2) {
    Ch = Esc;
    VybyjStisk();
  }
  if (Ch == Enter || Ch == Esc || Ch == 'Z' || Ch == 'z') q = true;
}

void SearchForEnd() {
  Globals& g = G();
  // The working copy of the game's position.
  solver::WorkingBoard Po2(g.PoleSirka, g.PoleVyska);
  for (int y = 1; y <= g.PoleVyska; ++y)
    for (int x = 1; x <= g.PoleSirka; ++x) Po2.Set(x, y, Cell(x, y));
  Po2.CountPegs();

  SolverPanel panel;
  panel.TellResultsInit();
  solver::Result r;
  {
    platform::FastPolling fast;
    r = solver::FindLine(Po2, panel, SolverOptions());
  }
  panel.TellResultsDestruct();

  if (r.nalezl) {
    const Integer PZ = g.PoziceZaznam;
    g.Hladina = 0;
    for (const TahRec& t : r.Tahy) {
      ZaznamenejDoSouboru(t);
      ++g.Hladina;
    }
    g.PoziceZaznam = PZ;
    g.NesmisDopredu = false;
    Zprava("Cesta uspesne nalezena", "spuste Prehraj hru");
    DefRozsahX(1, 639);
    DefRozsahY(1, 479);
  } else if (!r.quit && Po2.PocetZervin > 0) {
    // Both searches ended without a line: none exists from here. A board without pegs has
    // nothing to search, and stays silent.
    Zprava("Cesta k jedine zervine", "neexistuje");
    DefRozsahX(1, 639);
    DefRozsahY(1, 479);
  }
  SetTextStyle(ComplexFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
}
