// Where the picture goes in the window: the largest 4:3 area, a whole factor when one fills
// it, else the next whole factor smoothed down (sharp); whole factors only when asked; and the
// desktop pointer's point of the window taken to the screen pixel under it.
#include "platform/sdl/scaling.h"

#include <gtest/gtest.h>

namespace {

using platform::FitPicture;
using platform::PictureFit;
using platform::Scaling;
using platform::ScreenPoint;

TEST(PictureFitTest, LargestFourByThreeAreaWithWholeOrSharpScaling) {
  struct Case {
    int w, h;
    Scaling scaling;
    PictureFit fit;  // x, y, w, h, factor, smooth
  };
  constexpr Scaling I = Scaling::kInteger, S = Scaling::kSharp;
  const Case cases[] = {
      {640, 480, S, {0, 0, 640, 480, 1, false}},
      {1280, 960, S, {0, 0, 1280, 960, 2, false}},
      {1280, 1024, S, {0, 32, 1280, 960, 2, false}},  // 5:4: bars above and below
      {2560, 1440, S, {320, 0, 1920, 1440, 3, false}},
      {1366, 768, S, {171, 0, 1024, 768, 2, true}},  // 1.6: enlarged twice, then down
      {1920, 1080, S, {240, 0, 1440, 1080, 3, true}},
      {800, 600, S, {0, 0, 800, 600, 2, true}},
      {3840, 2160, S, {480, 0, 2880, 2160, 5, true}},
      {1300, 980, S, {0, 2, 1300, 975, 3, true}},  // just past a whole factor
      {1366, 768, I, {363, 144, 640, 480, 1, false}},
      {1920, 1080, I, {320, 60, 1280, 960, 2, false}},
      {800, 600, I, {80, 60, 640, 480, 1, false}},
      {1280, 960, I, {0, 0, 1280, 960, 2, false}},
      // Too small for the picture: shrunk smoothly to fit, in both modes.
      {320, 240, S, {0, 0, 320, 240, 1, true}},
      {320, 240, I, {0, 0, 320, 240, 1, true}},
      {639, 480, I, {0, 0, 639, 479, 1, true}},
      {400, 100, S, {133, 0, 133, 100, 1, true}},
      {1, 1, S, {0, 0, 1, 1, 1, true}},
      {0, 0, S, {0, 0, 1, 1, 1, true}},  // a window with no area yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                 (c.scaling == I ? " integer" : " sharp"));
    const PictureFit fit = FitPicture(c.w, c.h, c.scaling);
    EXPECT_EQ(fit, c.fit) << fit.x << "," << fit.y << " " << fit.w << "x" << fit.h << " factor "
                          << fit.factor << (fit.smooth ? " smooth" : "");
    // The picture keeps the aspect within a pixel and never leaves the output.
    EXPECT_LE(fit.x + fit.w, std::max(c.w, 1));
    EXPECT_LE(fit.y + fit.h, std::max(c.h, 1));
    EXPECT_LE(std::abs(fit.w * 3 - fit.h * 4), 4);
    if (fit.smooth) {  // smoothed down from the next whole factor above
      EXPECT_GE(640 * fit.factor, fit.w);
      EXPECT_LT(640 * (fit.factor - 1), fit.w);
    }
  }
}

TEST(PictureFitTest, WindowPointsToScreenPixels) {
  struct Case {
    int winW, winH, outW, outH;  // a HiDPI window has more output pixels than window units
    double wx, wy;
    ScreenPoint at;
  };
  const Case cases[] = {
      {1280, 960, 1280, 960, 20, 20, {10, 10}},
      {1280, 960, 1280, 960, 1279, 959, {639, 479}},
      {640, 480, 640, 480, 0.5, 479.9, {0, 479}},
      {1366, 768, 1366, 768, 171, 0, {0, 0}},         // the picture's corner
      {1366, 768, 1366, 768, 170, 767, {-1, 479}},    // the bar beside it
      {1366, 768, 1366, 768, 1194, 400, {639, 250}},  // 171 + 1024 - 1
      {1366, 768, 1366, 768, 1195, 400, {640, 250}},
      {640, 480, 1280, 960, 20, 20, {20, 20}},  // HiDPI: 2 pixels a unit
      {683, 384, 1366, 768, 85.5, 0, {0, 0}},   // HiDPI laptop, picture 512 units wide
      {683, 384, 1366, 768, 597.25, 383.9, {639, 479}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.winW) + "x" + std::to_string(c.winH) + " at " +
                 std::to_string(c.wx) + "," + std::to_string(c.wy));
    const PictureFit fit = FitPicture(c.outW, c.outH, Scaling::kSharp);
    EXPECT_EQ(platform::WindowToScreen(fit, c.winW, c.winH, c.outW, c.outH, c.wx, c.wy), c.at);
  }
  // Hand motion in window units per screen pixel: the captured pointer's measure.
  EXPECT_DOUBLE_EQ(
      platform::WindowUnitsPerPixel(FitPicture(1280, 960, Scaling::kSharp), 1280, 1280), 2.0);
  EXPECT_DOUBLE_EQ(
      platform::WindowUnitsPerPixel(FitPicture(1366, 768, Scaling::kSharp), 1366, 1366), 1.6);
  EXPECT_DOUBLE_EQ(platform::WindowUnitsPerPixel(FitPicture(1280, 960, Scaling::kSharp), 640, 1280),
                   1.0);
}

}  // namespace
