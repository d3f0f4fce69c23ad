#include "icon/icon.h"

#include "board/render.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "shell/globals.h"

namespace icon {

namespace {

// The master's side in pixels. The cell's edges are thick lines centred one pixel inside its
// side, so a cell of side s covers s + 1 pixels: side 31 fills the 32 pixels.
constexpr int kMasterSide = 32;
constexpr std::uint32_t kOpaque = 0xFF000000;
// Where the cell is drawn on the screen: away from the edges, so nothing is clipped.
constexpr int kOrigin = 16;

// The screen after the cell was drawn over a background of the given colour.
std::vector<std::uint32_t> CellOver(Word background) {
  platform::StartHeadless(platform::Script{});
  SetFillStyle(SolidFill, background);
  Bar(0, 0, kScreenW - 1, kScreenH - 1);
  Ctverec(1, kOrigin, kOrigin, kMasterSide - 1, BPlocha);
  return platform::PresentedRgb(false);
}

std::uint8_t Channel(std::uint32_t c, int shift) {
  return static_cast<std::uint8_t>(c >> shift);
}

}  // namespace

Picture Master() {
  // A pixel that changes with the background is one the cell leaves alone (at its corners):
  // transparent in the icon.
  const std::vector<std::uint32_t> a = CellOver(5), b = CellOver(6);
  Picture p;
  p.side = kMasterSide;
  p.rgba.resize(static_cast<std::size_t>(p.side) * p.side);
  for (int y = 0; y < p.side; ++y) {
    for (int x = 0; x < p.side; ++x) {
      const std::size_t i = static_cast<std::size_t>(kOrigin + y) * kScreenW + kOrigin + x;
      p.rgba[static_cast<std::size_t>(y) * p.side + x] = a[i] == b[i] ? kOpaque | a[i] : 0;
    }
  }
  return p;
}

Picture Enlarged(const Picture& p, int factor) {
  Picture out;
  out.side = p.side * factor;
  out.rgba.resize(static_cast<std::size_t>(out.side) * out.side);
  for (int y = 0; y < out.side; ++y)
    for (int x = 0; x < out.side; ++x)
      out.rgba[static_cast<std::size_t>(y) * out.side + x] = p.At(x / factor, y / factor);
  return out;
}

Picture Reduced(const Picture& p, int factor) {
  Picture out;
  out.side = p.side / factor;
  out.rgba.resize(static_cast<std::size_t>(out.side) * out.side);
  const int n = factor * factor;
  for (int y = 0; y < out.side; ++y) {
    for (int x = 0; x < out.side; ++x) {
      // Colours weighted by their opacity, so that a transparent pixel adds no colour.
      int alpha = 0, sum[3] = {0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const std::uint32_t c = p.At(x * factor + dx, y * factor + dy);
          const int a = Channel(c, 24);
          alpha += a;
          for (int k = 0; k < 3; ++k) sum[k] += a * Channel(c, 16 - 8 * k);
        }
      }
      std::uint32_t c = 0;
      if (alpha > 0) {
        // Rounded to the nearest value.
        c = static_cast<std::uint32_t>((alpha + n / 2) / n) << 24;
        for (int k = 0; k < 3; ++k)
          c |= static_cast<std::uint32_t>((sum[k] + alpha / 2) / alpha) << (16 - 8 * k);
      }
      out.rgba[static_cast<std::size_t>(y) * out.side + x] = c;
    }
  }
  return out;
}

Picture AtSize(const Picture& master, int px) {
  // Whole enlargements keep the game's pixels; a size below the master's, or one that is no
  // whole multiple of it (48), is the average of a whole enlargement.
  if (px % master.side == 0) return Enlarged(master, px / master.side);
  for (int up = 1; up <= 8; ++up)
    if ((master.side * up) % px == 0) return Reduced(Enlarged(master, up), master.side * up / px);
  return master;
}

}  // namespace icon
