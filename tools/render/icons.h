// The application icons (icon/icon.h) written as hicolor PNGs and a scalable SVG.
#pragma once
#include <string>

#include "icon/icon.h"

namespace icons {

using icon::AtSize;
using icon::Enlarged;
using icon::Master;
using icon::Picture;
using icon::Reduced;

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
