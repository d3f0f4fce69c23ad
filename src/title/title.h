// The title screen.
#pragma once

void Titulky();
// The quit dialog of the main menu; on confirmation releases the board, closes and deletes
// the move log and sets UkonciProgram.
void Ukoncit();
