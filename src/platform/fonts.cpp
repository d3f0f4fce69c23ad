#include "platform/fonts.h"

namespace platform::fonts {

const StrokeFont& StrokeFontOf(int font) {
  return font == 7 ? kScriptFont : kComplexFont;
}

const StrokeGlyph* GlyphOf(const StrokeFont& font, unsigned char c) {
  int i = int(c) - font.first;
  if (i < 0 || i >= font.count) return nullptr;
  return &font.glyphs[i];
}

Scale StrokeScale(int size) {
  // A gently growing table: captions at size 1 and 2 are nearly the same height, the title's
  // large sizes still fit the screen. Size 1 is 0.648 pixel per font unit across (81 / 125),
  // measured over whole captions with each glyph's advance, side bearings included: "HRA"
  // 43 px, "KONEC" 67, "HLAVNI MENU" 146, "LET DO IT ME" 145, which puts the underlined
  // letter of every hot-key caption under the middle of its underline, within 2 px. 0.6 would
  // take one glyph's width for its whole advance and make the captions 6 % too narrow. Size 2
  // is 1.08 times size 1.
  static constexpr Scale kTable[10] = {
      {{81, 125}, {3, 5}}, {{7, 10}, {2, 3}}, {{3, 4}, {3, 4}}, {{1, 1}, {1, 1}}, {{4, 3}, {4, 3}},
      {{5, 3}, {5, 3}},    {{2, 1}, {2, 1}},  {{5, 2}, {5, 2}}, {{3, 1}, {3, 1}}, {{4, 1}, {4, 1}}};
  if (size < 1) size = 1;
  if (size > 10) size = 10;
  return kTable[size - 1];
}

int ToPixels(int units, Ratio s) {
  long v = long(units) * s.num * 2;
  long d = long(s.den) * 2;
  return int(v >= 0 ? (v + s.den) / d : -((-v + s.den) / d));
}

constexpr int kDigitAdvance = 17;

int AdvanceOf(const StrokeFont& font, unsigned char c) {
  if (c == kBlockChar) return kBlockAdvance;
  const StrokeGlyph* g = GlyphOf(font, c);
  if (!g) g = GlyphOf(font, ' ');
  const int advance = g ? g->right - g->left : 0;
  // Digits advance a little less than their nominal width, so that the solver's two-digit
  // progress numbers, drawn 25 pixels apart at size 1, stay apart.
  if (c >= '0' && c <= '9' && advance > kDigitAdvance) return kDigitAdvance;
  return advance;
}

}  // namespace platform::fonts
