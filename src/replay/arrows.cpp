// The arrows of the replay: one move as an arrow on the board, and every possible jump of the
// replay's position as an arrow with their count.
#include <array>

#include "board/board.h"
#include "board/jump.h"
#include "platform/graph.h"
#include "replay/replay.h"
#include "shell/globals.h"
#include "shell/menu_state.h"
#include "ui/arrow.h"
#include "ui/kit.h"

namespace {

// From an empty hole to the peg that can jump into it, by direction 1..4.
struct TP {
  Shortint x, y;
};
constexpr std::array<TP, 5> P = {{{0, 0}, {-2, 0}, {0, -2}, {2, 0}, {0, 2}}};

// Half the cell size and a fifth of it, both rounded to the nearest, halves away from zero.
Integer HalfCell() {
  return static_cast<Integer>((G().Velikost + 1) / 2);
}
Integer FifthCell() {
  return static_cast<Integer>((2 * G().Velikost + 5) / 10);
}

Byte CellII(int x, int y) {
  return MS().PoleII[static_cast<std::size_t>((y - 1) * G().PoleSirka + x - 1)];
}

// A peg two cells away in direction Smer can jump into (kx, ky); (kx, ky) itself is not read.
bool MuzuSkocit(int kx, int ky, Byte Smer) {
  return board::CanJumpInto(G().PoleSirka, G().PoleVyska, kx, ky, Smer,
                            [](int x, int y) { return CellII(x, y) == 1; });
}

}  // namespace

void ZobrazVsechnyTahy() {
  MS().VsechnyTahyZobrazeny = true;
  // The count can pass 255 on the largest boards, so it is kept wider than a byte.
  Integer PT = 0;
  for (int y = 1; y <= G().PoleVyska; ++y) {
    for (int x = 1; x <= G().PoleSirka; ++x) {
      if (CellII(x, y) != 2) continue;
      for (Byte v = 1; v <= 4; ++v) {
        if (!MuzuSkocit(x, y, v)) continue;
        ++PT;
        Sip(IndexOf(x + P[v].x, y + P[v].y), IndexOf(x, y), false);
      }
    }
  }
  SetColor(3);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Rectangle(470, 430, 635, 475);
  SetFillStyle(SolidFill, 0);
  Bar(473, 433, 632, 472);
  SetTextStyle(DefaultFont, HorizDir, 3);
  SetColor(11);
  OutTextXY(550, 455, NaStr(PT));
}

void Sip(Integer prvni, Integer druhy, bool norm) {
  int ax, ay, bx, by;
  CoordsOf(prvni, ax, ay);
  CoordsOf(druhy, bx, by);
  const Integer pitch = static_cast<Integer>(G().Velikost + 1);
  const Integer x1 = static_cast<Integer>(PocX + (bx - 1) * pitch + HalfCell());
  const Integer y1 = static_cast<Integer>(PocY + (by - 1) * pitch + HalfCell());
  const Byte Ts = static_cast<Byte>(FifthCell());
  const Byte along = static_cast<Byte>(2 * G().Velikost + 12);
  const Byte downwards = static_cast<Byte>(2 * G().Velikost + 14);
  if (ay == by) {
    Sipky(x1, y1, bx == ax + 2 ? 2 : 4, Ts, along, norm);
  } else if (by == ay + 2) {
    Sipky(x1, y1, 3, Ts, downwards, norm);
  } else {
    Sipky(x1, y1, 1, Ts, along, norm);
  }
}

void Sipky(Integer x1, Integer y1, Byte ktera, Byte Ts, Byte Td, bool normalne) {
  const Shortint Vn = -1;  // always hollow
  const Byte Ok = normalne ? 4 : 14;
  const Byte LS = normalne ? ThickWidth : NormWidth;
  switch (ktera) {
    case 1:
      Sipka(1, x1, y1, Ok, Vn, LS, Ts, Td);
      break;
    case 2:
      Sipka2(1, x1, y1, Ok, Vn, LS, Ts, Td);
      break;
    case 3:
      Sipka(-1, x1, y1, Ok, Vn, LS, Ts, Td);
      break;
    case 4:
      Sipka2(-1, x1, y1, Ok, Vn, LS, Ts, Td);
      break;
    default:
      break;
  }
}
