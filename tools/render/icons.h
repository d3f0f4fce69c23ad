// The application icons: a peg in its raised cell, drawn by the game's own cell drawing on
// the headless backend, written as hicolor PNGs and a scalable SVG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace icons {

// A square picture, 0xAARRGGBB row by row (alpha 0 transparent, 0xFF opaque).
struct Picture {
  int side = 0;
  std::vector<std::uint32_t> rgba;
  std::uint32_t At(int x, int y) const { return rgba[static_cast<std::size_t>(y) * side + x]; }
};

// The icon's master picture: one cell with a peg, as the game draws it, filling the square;
// the few corner pixels that the cell does not draw are transparent.
Picture Master();
// Every pixel repeated factor times in both directions.
Picture Enlarged(const Picture& p, int factor);
// Each block of factor x factor pixels averaged into one, weighted by opacity (p.side a
// multiple of factor).
Picture Reduced(const Picture& p, int factor);
// The picture of side px for the hicolor size px.
Picture AtSize(const Picture& master, int px);
// The PNG file of the picture; false when it cannot be written.
bool WritePng(const Picture& p, const std::string& path);
// The picture as SVG: one rectangle for each run of equal opaque pixels, merged down the rows.
std::string Svg(const Picture& p);

// The hicolor sizes written.
inline constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

// Writes DIR/hicolor/<n>x<n>/apps/<name>.png for each size and
// DIR/hicolor/scalable/apps/<name>.svg; returns false and says why on standard error when a
// file cannot be written.
bool WriteAll(const std::string& dir, const std::string& name);

}  // namespace icons
