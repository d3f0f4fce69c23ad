// "LET DO IT ME": the solver run started from the game screen.
#pragma once

// Searches from the game's position for a line to one peg, with the progress panel; a line
// found goes into the move log as redo history and is announced.
void SearchForEnd();
