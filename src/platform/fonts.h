// The built-in fonts: the 8 x 8 bitmap font (256 glyphs of the PC code page 850, row 0 on top,
// the high bit leftmost) and two Hershey stroke fonts, the script for font 7 and the serif
// complex roman for font 8, embedded at build time, with the metrics that place stroked text.
//
// Stroke glyphs are in font units: x relative to the glyph's centre, y downwards with the tops
// of capitals at kCapTop and the baseline at kBaseline. A glyph advances right - left units.
#pragma once
#include <cstdint>

namespace platform::fonts {

struct StrokeGlyph {
  std::int8_t left, right;  // bearings: the glyph occupies left..right
  std::uint16_t offset;     // first coordinate in the font's vertex table
  std::uint16_t count;      // number of vertices; a vertex (-128, -128) lifts the pen
};

struct StrokeFont {
  const StrokeGlyph* glyphs;  // for the characters first .. first + count - 1
  int first, count;
  const std::int8_t* vertices;  // x, y pairs
};

constexpr std::int8_t kPenUp = -128;
constexpr int kCapTop = -12;
constexpr int kBaseline = 9;
constexpr int kCapHeight = kBaseline - kCapTop;

extern const std::uint8_t kBitmap8x8[256][8];
extern const StrokeFont kScriptFont;   // font 7
extern const StrokeFont kComplexFont;  // font 8

// The stroke font drawn for a font number other than 0: 7 the script font, else the complex one.
const StrokeFont& StrokeFontOf(int font);
// The glyph of character c, or nullptr when the font has none.
const StrokeGlyph* GlyphOf(const StrokeFont& font, unsigned char c);

// Font units to pixels: a ratio num / den.
struct Ratio {
  int num, den;
};
// The horizontal and vertical ratios of a stroked text size (0 counts as 1, sizes above 10 as
// 10). The two smallest sizes are a little narrower in height than in width, so that captions
// keep their width and still stand above their underlines in 25-pixel buttons.
struct Scale {
  Ratio x, y;
};
Scale StrokeScale(int size);
// Rounds units * ratio to the nearest pixel, halves away from zero.
int ToPixels(int units, Ratio r);

// The advance of character c in font units. Character 219 is a solid block; characters without
// a glyph advance like a space.
int AdvanceOf(const StrokeFont& font, unsigned char c);
// The solid block (character 219) in font units: x from 0 to its advance, y
// kBlockTop..kBlockBottom.
constexpr unsigned char kBlockChar = 219;
constexpr int kBlockAdvance = 42;
constexpr int kBlockTop = kCapTop - 3;
constexpr int kBlockBottom = kBaseline + 3;

}  // namespace platform::fonts
