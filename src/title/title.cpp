// The title screen: the maker line, the flying star and its trail, the presenting lines, the
// word ZERVINY built from board cells with pegs letter by letter, and the wait for a key.
#include "title/title.h"

#include <array>
#include <string>
#include <vector>

#include "board/render.h"
#include "platform/clock.h"
#include "platform/graph.h"
#include "platform/keyboard.h"

namespace {

constexpr Integer StarX = 110, StarY = 106, StarSize = 3;
constexpr Byte BStarO = 12, BStarN = 14;
constexpr Integer FirstY = 280;
constexpr int Sirka = 3, Vyska = 5;
constexpr Integer BoxSize = 26, BoxPitch = BoxSize + 2;

// The maker line's capitals reach down into the band the star flies in (from y = 92), so the
// line stays clear of the star's image (x 100..128): a wider one would be copied along with
// the star and leave pieces of its letters beside both stars.
const std::string MakerLine = "HERNA";
const std::string AuthorLine = "nezname dilny";
const std::string EditionLine = "Vydani 2026";

// A glyph: 5 rows of 3 columns, 1 where a cell with a peg stands.
using TDef = std::array<std::array<Byte, Sirka>, Vyska>;

struct Letter {
  Integer kam;  // left edge
  char what;
  TDef def;
};

// E uses two columns and I one, so that seven letters with gaps of 21 pixels between a glyph's
// last cell and the next glyph fit from x = 5 to x = 539. The word carries no accents.
const std::array<Letter, 7> TitleWord = {{
    {5, 'Z', {{{1, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}}}},
    {108, 'E', {{{1, 1, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {1, 1, 0}}}},
    {183, 'R', {{{1, 1, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 1}, {1, 0, 1}}}},
    {286, 'V', {{{1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {0, 1, 0}}}},
    {389, 'I', {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}}},
    {436, 'N', {{{1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 0, 1}, {1, 0, 1}}}},
    {539, 'Y', {{{1, 0, 1}, {1, 0, 1}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}}},
}};

void Pismeno(Integer x, Integer y, const TDef& Def) {
  for (int r = 0; r < Vyska; ++r) {
    for (int c = 0; c < Sirka; ++c) {
      if (Def[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == 1) {
        Ctverec(1, static_cast<Integer>(x + BoxPitch * c), static_cast<Integer>(y + BoxPitch * r),
                BoxSize, 3);
      }
    }
  }
}

void Hvezda(Integer x, Integer y, Integer s) {
  const Integer h = static_cast<Integer>(s / 2);
  const std::array<std::array<int, 2>, 16> pts = {{
      {x - s, y - 2 * s},
      {x + s, y - s},
      {x + s + h, y - 4 * s},
      {x + 2 * s, y - s},
      {x + 4 * s, y - 2 * s},
      {x + 3 * s, y},
      {x + 6 * s, y + h},
      {x + 3 * s, y + s},
      {x + 4 * s, y + 3 * s},
      {x + 2 * s, y + 2 * s},
      {x + s + h, y + 5 * s},
      {x + s, y + 2 * s},
      {x - s, y + 3 * s},
      {x, y + s},
      {x - 3 * s, y + h},
      {x, y},
  }};
  SetColor(BStarO);
  MoveTo(x, y);
  for (const auto& p : pts) LineTo(static_cast<Integer>(p[0]), static_cast<Integer>(p[1]));
  SetFillStyle(SolidFill, BStarN);
  FloodFill(static_cast<Integer>(x + 2), static_cast<Integer>(y + 2), BStarO);
}

// The letter flashes in light cyan and is wiped to black before its glyph is drawn.
void Predtisk(Integer kam, char what) {
  const std::string text(1, what);
  SetColor(11);
  OutTextXY(static_cast<Integer>(kam + 20), 340, text);
  SetColor(0);
  OutTextXY(static_cast<Integer>(kam + 20), 340, text);
}

// The star drawn at the left, then copied to the right pixel by pixel, leaving a red and
// yellow trail from the 15th step on.
void FlyStar() {
  Hvezda(StarX, StarY, StarSize);
  const Word PointerSize = ImageSize(100, 92, 128, 121);
  std::vector<Byte> Point(PointerSize);
  GetImage(100, 92, 128, 121, Point.data());
  // The copies keep the device's pace, which is what makes the star fly; the black left
  // column of the image wipes what the previous copy left behind.
  for (Integer inter = 1; inter <= 15; ++inter) {
    PutImage(static_cast<Integer>(97 + inter), 92, Point.data(), CopyPut);
  }
  PutImage(78, 92, Point.data(), CopyPut);
  for (Integer inter = 15; inter <= 420; ++inter) {
    PutImage(static_cast<Integer>(97 + inter), 92, Point.data(), CopyPut);
    PutPixel(static_cast<Integer>(95 + inter), 97, 12);
    PutPixel(static_cast<Integer>(95 + inter), 98, 14);
  }
}

// "UVADI", "zabavnou hru z produkce" and the author line.
void DrawPresentingLines() {
  SetColor(3);
  SetTextStyle(ComplexFont, HorizDir, 4);
  OutTextXY(320, 110, "UVADI");
  SetColor(11);
  SetTextStyle(ComplexFont, HorizDir, 2);
  OutTextXY(320, 150, "zabavnou hru z produkce");
  SetColor(9);
  SetTextStyle(TriplexScrFont, HorizDir, 6);
  OutTextXY(320, 200, AuthorLine);
}

// ZERVINY letter by letter, each flashed before its glyph of cells is drawn.
void BuildTitleWord() {
  SetTextStyle(ComplexFont, HorizDir, 10);
  SetTextJustify(LeftText, CenterText);
  for (const Letter& l : TitleWord) {
    Predtisk(l.kam, l.what);
    Pismeno(l.kam, FirstY, l.def);
  }
}

void DrawEditionLine() {
  SetColor(3);
  SetTextJustify(CenterText, CenterText);
  SetTextStyle(ComplexFont, HorizDir, 1);
  OutTextXY(320, 450, EditionLine);
}

// A key, or about 32 seconds. At least one pause: a key pressed during the drawing ends the
// wait 100 ms after it.
void WaitForKey() {
  Integer pauses = 0;
  do {
    Delay(100);
    ++pauses;
  } while (!KeyPressed() && pauses < 319);
  if (KeyPressed()) {
    if (ReadKey() == 0) ReadKey();
  }
}

}  // namespace

void Titulky() {
  Delay(1000);
  SetColor(11);
  SetTextStyle(ComplexFont, HorizDir, 8);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(320, 40, MakerLine);
  FlyStar();
  DrawPresentingLines();
  BuildTitleWord();
  DrawEditionLine();
  WaitForKey();
}
