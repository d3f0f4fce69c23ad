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
  // large sizes still fit the screen.
  static constexpr Scale kTable[10] = {
      {{16, 25}, {3, 5}}, {{7, 10}, {2, 3}}, {{3, 4}, {3, 4}}, {{1, 1}, {1, 1}}, {{4, 3}, {4, 3}},
      {{5, 3}, {5, 3}},   {{2, 1}, {2, 1}},  {{5, 2}, {5, 2}}, {{3, 1}, {3, 1}}, {{4, 1}, {4, 1}}};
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
