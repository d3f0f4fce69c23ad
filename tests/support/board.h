// Boards in the tests' one notation: rows from the top, "." no hole, "o" a peg, "_" an empty
// hole (the notation of the command-line solver too).
#pragma once
#include <string>
#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "board/rules.h"
#include "movelog/log.h"
#include "shell/globals.h"

// The cell code of a character of the notation.
inline Byte CodeOf(char c) {
  return c == 'o' ? 1 : c == '_' ? 2 : 0;
}

// The codes of rows, row by row, as a board file holds them.
inline std::vector<Byte> CodesOf(const std::vector<std::string>& rows) {
  std::vector<Byte> codes;
  for (const std::string& row : rows)
    for (char c : row) codes.push_back(CodeOf(c));
  return codes;
}

// Replaces Pole by a board of these rows with cells of cellSize pixels.
inline void SetBoard(const std::vector<std::string>& rows, Byte cellSize = 25) {
  Globals& g = G();
  if (g.Pole != nullptr) DisposePole();
  g.PoleVyska = static_cast<Byte>(rows.size());
  g.PoleSirka = static_cast<Byte>(rows[0].size());
  g.Velikost = cellSize;
  NewPole();
  for (int y = 1; y <= g.PoleVyska; ++y)
    for (int x = 1; x <= g.PoleSirka; ++x)
      Cell(x, y) = CodeOf(rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)]);
}

// Row y (from 1) of Pole, and all of its rows.
inline std::string BoardRow(int y) {
  std::string row;
  for (int x = 1; x <= G().PoleSirka; ++x) row += ".o_"[Cell(x, y) % 3];
  return row;
}
inline std::vector<std::string> BoardRows() {
  std::vector<std::string> rows;
  for (int y = 1; y <= G().PoleVyska; ++y) rows.push_back(BoardRow(y));
  return rows;
}

// What the game screen does for an accepted jump: the cells change and the move is
// recorded, which ends the redo history.
inline void PlayMove(const TahRec& t) {
  Cell(t.ox, t.oy) = 2;
  Cell(t.kx, t.ky) = 1;
  ZaznamenejDoSouboru(t);
  G().NesmisDopredu = true;
  G().Hladina = 0;
  NulujObJeden(2, t.ox, t.oy, t.kx, t.ky);
}
