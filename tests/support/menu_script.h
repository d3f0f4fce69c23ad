// Helpers of the screen tests: running the main menu on a script, pictures and their masks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "menu/menu.h"
#include "platform/graph.h"
#include "platform/machine.h"

namespace menutest {

using Picture = std::vector<std::uint8_t>;

inline Picture Snap() {
  const std::uint8_t* fb = platform::Framebuffer();
  return Picture(fb, fb + kScreenW * kScreenH);
}

inline int At(const Picture& p, int x, int y) {
  return p[y * kScreenW + x];
}

// Pictures equal outside the rectangle (x1, y1)-(x2, y2).
inline bool SameOutside(const Picture& a, const Picture& b, int x1, int y1, int x2, int y2) {
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if ((x < x1 || x > x2 || y < y1 || y > y2) && At(a, x, y) != At(b, x, y)) return false;
  return true;
}

// The pixels of colour c within the rectangle, row by row.
inline std::vector<bool> Mask(const Picture& p, int x1, int y1, int x2, int y2, int c) {
  std::vector<bool> m;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) m.push_back(At(p, x, y) == c);
  return m;
}

// What the device draws for a text alone on a black screen, as the mask of colour 15.
// Clears the framebuffer: call it after the picture under test has been taken.
inline std::vector<bool> TextMask(Word font, Word size, Word horiz, int x, int y,
                                  const std::string& text, int x1, int y1, int x2, int y2) {
  ClearDevice();
  SetTextStyle(font, HorizDir, size);
  SetTextJustify(horiz, CenterText);
  SetColor(15);
  OutTextXY(x, y, text);
  return Mask(Snap(), x1, y1, x2, y2, 15);
}

// Lets the screen's loop run a few passes, then runs the check.
inline platform::Script& Check(platform::Script& s, std::function<void()> fn) {
  return s.Wait(150).Call(std::move(fn));
}

// The script with a final wait: a screen polls once more after the input that ends it, and
// that poll must not end the script.
inline platform::Script EveryStepSeen(const platform::Script& s) {
  platform::Script out = s;
  out.Wait(150);
  return out;
}

inline bool RunMenu(const platform::Script& s) {
  return platform::RunHeadless(EveryStepSeen(s), [] { Menu(); });
}

// Centre of preview cell (x, y), from 0, for the standard 7 x 7 board (pitch 28).
inline int PreviewX(int x) {
  return 120 + 28 * x + 14;
}
inline int PreviewY(int y) {
  return 220 + 28 * y + 14;
}

}  // namespace menutest
