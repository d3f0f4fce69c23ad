// Board model helpers: shape test and index arithmetic.
#pragma once
#include "platform/types.h"

// 1 if the cell in row y, column x (from 1) belongs to the board's shape (code 1 or 2).
Byte Polexy(Byte y, Byte x);
// ou, except that 0 becomes PoleSirka: turns index mod width into a column.
Byte Zero(Byte ou);
// Board index of (x, y): (y - 1) * PoleSirka + x.
Integer IndexOf(int x, int y);
// Column and row of a board index.
void CoordsOf(Integer index, int& x, int& y);
