// The program-wide state and constants.
#pragma once
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/types.h"

// Colours (palette indices) and layout of the game board.
constexpr Byte BPlocha = 3;                     // face of board cells
constexpr Byte BSvetlo = 11;                    // light edge of raised cells and panels
constexpr Byte BStin = 1;                       // shadow edge of cells
constexpr Byte BZervik = 15;                    // peg body
constexpr Byte BZervikStin = 0;                 // peg and hole outline
constexpr Byte BVysvic = 14;                    // highlight: hover frames, captions
constexpr Integer PocX = 10, PocY = 10;         // top left of the board on the play screens
constexpr Integer Mezi = 1;                     // gap between cells
constexpr Byte MinRozmer = 25, MaxRozmer = 75;  // cell size limits
constexpr Integer MaxVynasobeniX = 460, MaxVynasobeniY = 479;
constexpr Byte PoleMax = 15;
constexpr char Esc = 27, Enter = 13, BackSpace = 8;
constexpr char AltO = 24, AltZ = 44;
constexpr std::size_t NameOfFileMax = 12;  // NameOfFile
constexpr std::size_t TStrMax = 30;        // TStr

// A screen control: its rectangle, caption and caption style.
struct TMisto {
  Integer x1, y1, x2, y2;
  Integer x, y;      // caption position relative to (x1, y1)
  std::string What;  // at most 12 characters
  Byte Justify;      // 0 left, 1 centre
  Byte TeType;       // font: 0 bitmap, 8 stroked
  Byte Size;
};

// The board: PoleSirka * PoleVyska cell codes, row-major, indexed from 1 by the accessors.
// The block has exactly that many bytes; whoever changes the dimensions reallocates it.
struct TPoleBlock {
  std::vector<Byte> cells;
  Byte& operator[](int i) { return cells[static_cast<std::size_t>(i - 1)]; }
  Byte operator[](int i) const { return cells[static_cast<std::size_t>(i - 1)]; }
};
using PPole = TPoleBlock*;

struct Globals {
  Integer Gd = 0, Gm = 0;
  Integer Stisk = 0, Hor = 0, Ver = 0;  // the last pointer poll
  Integer PoziceZaznam = 0;
  Integer ZaznamHlp1 = 0, ZaznamHlp2 = 0;
  Integer Hladina = 0;
  dos::File FHra, FPole;
  bool HraPoprve = true;
  bool ZmenaPole = false;
  bool UkonciProgram = false;
  bool NesmisDopredu = false;
  PPole Pole = nullptr;  // owned: allocated by NewPole, released by DisposePole
  dos::File Zaznam;      // the move log "zaznam.dat", records of 2 bytes
  TMisto MysCit{};       // the sensitivity knob
  Byte PoleVyska = 0, PoleSirka = 0, Velikost = 0;
  std::string AktualniNazevPole = "STANDART";
  std::string AktualniNazevHry;
};

// The one program-wide state object.
Globals& G();
// Replaces the state with a fresh one (tests; the program starts with a fresh one).
void ResetGlobals();

// The board block: allocates PoleSirka * PoleVyska cells (contents 0), releases it.
void NewPole();
void DisposePole();
// Cell (x, y) of the board, both from 1.
inline Byte& Cell(int x, int y) {
  return (*G().Pole)[(y - 1) * G().PoleSirka + x];
}
