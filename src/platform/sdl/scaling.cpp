#include "platform/sdl/scaling.h"

#include <algorithm>
#include <cmath>

#include "platform/graph.h"

namespace platform {

PictureFit FitPicture(int outW, int outH, Scaling scaling) {
  outW = std::max(outW, 1);
  outH = std::max(outH, 1);
  // The largest 4:3 area, by the side that limits it.
  int areaW = outW, areaH = outW * 3 / 4;
  if (outW * 3 > outH * 4) {
    areaH = outH;
    areaW = outH * 4 / 3;
  }
  areaW = std::max(areaW, 1);
  areaH = std::max(areaH, 1);
  PictureFit fit;
  // A whole factor fills the area exactly when the area's width is a multiple of 640; then it
  // is the largest whole factor that fits.
  const int whole = std::min(outW / kScreenW, outH / kScreenH);
  if (whole >= 1 && (scaling == Scaling::kInteger || areaW == kScreenW * whole)) {
    fit.w = kScreenW * whole;
    fit.h = kScreenH * whole;
    fit.factor = whole;
  } else {
    fit.w = areaW;
    fit.h = areaH;
    fit.factor = areaW / kScreenW + 1;
    fit.smooth = true;
  }
  fit.x = (outW - fit.w) / 2;
  fit.y = (outH - fit.h) / 2;
  return fit;
}

ScreenPoint WindowToScreen(const PictureFit& fit, int winW, int winH, int outW, int outH, double wx,
                           double wy) {
  const double ox = winW > 0 ? wx * outW / winW : wx;
  const double oy = winH > 0 ? wy * outH / winH : wy;
  return {static_cast<int>(std::floor((ox - fit.x) * kScreenW / std::max(fit.w, 1))),
          static_cast<int>(std::floor((oy - fit.y) * kScreenH / std::max(fit.h, 1)))};
}

double WindowUnitsPerPixel(const PictureFit& fit, int winW, int outW) {
  const double perPixel = static_cast<double>(fit.w) / kScreenW;
  return outW > 0 && winW > 0 ? perPixel * winW / outW : perPixel;
}

}  // namespace platform
