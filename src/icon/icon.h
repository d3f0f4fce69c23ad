// The application's icon: a peg in its raised cell, drawn by the game's own cell drawing on
// the headless backend. The window shows it, and the icon files are made from it.
#pragma once
#include <cstdint>
#include <vector>

namespace icon {

// A square picture, 0xAARRGGBB row by row (alpha 0 transparent, 0xFF opaque).
struct Picture {
  int side = 0;
  std::vector<std::uint32_t> rgba;
  std::uint32_t At(int x, int y) const { return rgba[static_cast<std::size_t>(y) * side + x]; }
};

// The icon's master picture: one cell with a peg, as the game draws it, filling the square;
// the few corner pixels that the cell does not draw are transparent. Draws on a fresh headless
// machine, which replaces the machine in use.
Picture Master();
// Every pixel repeated factor times in both directions.
Picture Enlarged(const Picture& p, int factor);
// Each block of factor x factor pixels averaged into one, weighted by opacity (p.side a
// multiple of factor).
Picture Reduced(const Picture& p, int factor);
// The picture of side px for the hicolor size px.
Picture AtSize(const Picture& master, int px);

}  // namespace icon
