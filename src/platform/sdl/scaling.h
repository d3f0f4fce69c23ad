// Where the 640 x 480 picture goes in the window, and how it is scaled there. Pure, so that it
// can be checked without a display.
#pragma once

namespace platform {

// How the picture is scaled to the window.
enum class Scaling {
  kInteger,  // whole factors only, the rest of the window black around the picture
  kSharp,    // the largest 4:3 area: a whole factor when one fills it, otherwise the picture
             // enlarged by the next whole factor above (nearest neighbour) and then
             // smoothed down to the area, so that every pixel of the game stays as wide as
             // its neighbours, give or take the edge that the smoothing shares
};

struct PictureFit {
  int x = 0, y = 0, w = 0, h = 0;  // the picture's rectangle in the output, in output pixels
  int factor = 1;                  // the whole factor of the nearest-neighbour enlargement
  bool smooth = false;             // then smoothed (linear) from 640 * factor wide down to w
  bool operator==(const PictureFit&) const = default;
};

// The picture in an output (the window's drawable) of outW x outH pixels. A window too small
// for the picture at factor 1 shrinks it to the largest 4:3 area, smoothly, in both modes.
PictureFit FitPicture(int outW, int outH, Scaling scaling);

// The screen pixel under a point of the window, given in window coordinates (which are not
// output pixels on a display that scales: a HiDPI window of winW x winH has an output of
// outW x outH). Points beside the picture give pixels off the screen (below 0, past 639 or
// 479); the mouse driver's ranges clamp them.
struct ScreenPoint {
  int x, y;
  bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint WindowToScreen(const PictureFit& fit, int winW, int winH, int outW, int outH, double wx,
                           double wy);

// Window units (window coordinates) per screen pixel along x: how far the hand moves for one
// pixel of the picture.
double WindowUnitsPerPixel(const PictureFit& fit, int winW, int outW);

}  // namespace platform
