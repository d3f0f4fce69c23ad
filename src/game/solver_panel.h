// "LET DO IT ME": the solver run started from the game screen.
#pragma once
#include "platform/types.h"
#include "solver/search.h"
#include "ui/kit.h"

// Searches from the game's position for a line to one peg, with the progress panel: the
// search as written, then, when it finds none, the complete search (solver::FindLine). A line
// found goes into the move log as redo history and is announced; when neither search finds
// one (and the player did not cancel), a message says that there is none.
void SearchForEnd();

// The share of the machine the game's solver takes from now on (the game's command line sets
// it; until then the defaults), and the options the game's solver runs with.
void SetSolverBudget(const solver::Budget& budget);
solver::Options SolverOptions();

// The progress panel and the cancel test of a solver run, as the search's hooks.
class SolverPanel : public solver::Hooks {
 public:
  // Saves the screen under the panel and draws it: "Prubeh akce:" and the button "ZRUSIT".
  void TellResultsInit();
  // Puts the saved screen back.
  void TellResultsDestruct();
  // One progress number at the next place of the row.
  void VnorujiSeDal(Word zervik) override;
  // Blots out the number drawn last.
  void Prepis() override;
  // Enter, Esc, Z or a left click strictly inside "ZRUSIT" set q.
  void TestToQuit(bool& q) override;

  Integer OutX = 60;  // x of the next progress number
  SavedView poin;     // the screen under the panel while it is open
};
