// The graphics device: a byte per pixel holding a palette index, the 16 palette registers and
// the drawing state. The backends read the framebuffer and palette and present them.
//
// Drawing choices:
// - Every primitive clips pixel by pixel to the screen; nothing wraps.
// - Lines are Bresenham lines. A thick line is three parallel lines one pixel apart, offset
//   across the line's major direction: rows y-1..y+1 for a line that is at least as wide as it
//   is tall, columns x-1..x+1 otherwise. Its ends are not extended; a thick Rectangle's
//   horizontal sides reach one pixel further so that its corners are square.
// - Arcs take every pixel whose distance from the centre rounds into the band r-1..r+1 (thick)
//   or to r (thin) and whose angle lies in the arc's range, counted counter-clockwise with the
//   y axis pointing up. A thick arc is therefore a solid band, and its ends meet the thick
//   lines of a rounded frame without a gap.
// - FloodFill colours the 4-connected region of pixels that are not the border colour around
//   the seed, whatever colour they have (a region already in the fill colour is still bounded
//   by the border only). Scanline spans with an explicit stack; no recursion.
// - A saved image is a 4-byte header (width, height as little-endian 16-bit values) and the
//   pixels packed two to a byte, high nibble first, each row padded to whole bytes.
// - Stroked text is drawn with 1-pixel lines in the drawing colour, whatever the line
//   thickness. Its vertical cell reaches from one cap height above the capitals to the
//   baseline, so centred text has its capitals from y down to y + cap height, top-justified
//   text has them one cap height lower, bottom-justified text stands on y.
// - Only horizontal text is drawn; another direction draws horizontally too.
#include "platform/graph.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/fonts.h"
#include "platform/machine.h"

namespace {

struct Device {
  std::uint8_t fb[kScreenW * kScreenH];
  std::uint8_t palette[16];
  Word color, thickness, fillColor;
  Word font, direction, size;
  Word hjust, vjust;
  int cpx, cpy;
  Integer result;
  std::uint64_t generation;
};

// The drawing state of a freshly opened device; the framebuffer is cleared separately.
void ResetState(Device& d) {
  std::memcpy(d.palette, platform::kDefaultPalette, 16);
  d.color = 15;
  d.thickness = NormWidth;
  d.fillColor = 15;
  d.font = DefaultFont;
  d.direction = HorizDir;
  d.size = 1;
  d.hjust = LeftText;
  d.vjust = TopText;
  d.cpx = d.cpy = 0;
  d.result = grOk;
}

Device& Dev() {
  static Device* d = [] {
    auto* p = new Device{};
    ResetState(*p);
    return p;
  }();
  return *d;
}

void Changed() {
  ++Dev().generation;
}

inline void Plot(int x, int y, int c) {
  if (unsigned(x) < unsigned(kScreenW) && unsigned(y) < unsigned(kScreenH))
    Dev().fb[y * kScreenW + x] = std::uint8_t(c & 15);
}

void FillRect(int x1, int y1, int x2, int y2, int c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenW - 1);
  y2 = std::min(y2, kScreenH - 1);
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y) std::memset(&Dev().fb[y * kScreenW + x1], c & 15, x2 - x1 + 1);
}

void ThinLine(int x1, int y1, int x2, int y2, int c) {
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, c);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void DrawLine(int x1, int y1, int x2, int y2) {
  Device& d = Dev();
  int c = d.color;
  if (d.thickness != ThickWidth) {
    ThinLine(x1, y1, x2, y2, c);
  } else if (std::abs(x2 - x1) >= std::abs(y2 - y1)) {
    for (int o = -1; o <= 1; ++o) ThinLine(x1, y1 + o, x2, y2 + o, c);
  } else {
    for (int o = -1; o <= 1; ++o) ThinLine(x1 + o, y1, x2 + o, y2, c);
  }
}

// ---- Text ----

int BitmapScale() {
  return std::max<int>(Dev().size, 1);
}

int StrokeUnits(const std::string& text) {
  const auto& f = platform::fonts::StrokeFontOf(Dev().font);
  int u = 0;
  for (unsigned char c : text) u += platform::fonts::AdvanceOf(f, c);
  return u;
}

int TextW(const std::string& text) {
  if (Dev().font == DefaultFont) return 8 * BitmapScale() * int(text.size());
  return platform::fonts::ToPixels(StrokeUnits(text), platform::fonts::StrokeScale(Dev().size).x);
}

int TextH() {
  if (Dev().font == DefaultFont) return 8 * BitmapScale();
  return platform::fonts::ToPixels(platform::fonts::kCapHeight,
                                   platform::fonts::StrokeScale(Dev().size).y);
}

int HorizontalStart(int x, int w) {
  switch (Dev().hjust) {
    case CenterText:
      return x - w / 2;
    case RightText:
      return x - w;
    default:
      return x;
  }
}

void BitmapText(int x, int y, const std::string& text) {
  const int s = BitmapScale();
  const int w = 8 * s * int(text.size()), h = 8 * s;
  int left = HorizontalStart(x, w);
  int top = Dev().vjust == CenterText ? y - h / 2 : Dev().vjust == BottomText ? y - h : y;
  const int c = Dev().color;
  for (unsigned char ch : text) {
    const std::uint8_t* rows = platform::fonts::kBitmap8x8[ch];
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col)
        if (rows[r] & (0x80 >> col))
          FillRect(left + col * s, top + r * s, left + col * s + s - 1, top + r * s + s - 1, c);
    left += 8 * s;
  }
}

void StrokeText(int x, int y, const std::string& text) {
  using namespace platform::fonts;
  const StrokeFont& f = StrokeFontOf(Dev().font);
  const Scale sc = StrokeScale(Dev().size);
  const int x0 = HorizontalStart(x, ToPixels(StrokeUnits(text), sc.x));
  const int capH = ToPixels(kCapHeight, sc.y);
  int capTop = Dev().vjust == CenterText ? y : Dev().vjust == TopText ? y + capH : y - capH;
  // Screen position of a point in font units, relative to the text's origin at the cap top.
  auto X = [&](int u) { return x0 + ToPixels(u, sc.x); };
  auto Y = [&](int u) { return capTop + ToPixels(u - kCapTop, sc.y); };
  const int c = Dev().color;
  int pen = 0;  // the glyph's left edge in font units from the text's start
  for (unsigned char ch : text) {
    if (ch == kBlockChar) {
      FillRect(X(pen), Y(kBlockTop), X(pen + kBlockAdvance) - 1, Y(kBlockBottom), c);
    } else if (const StrokeGlyph* g = GlyphOf(f, ch)) {
      const std::int8_t* v = f.vertices + g->offset;
      bool down = false;
      int px = 0, py = 0;
      for (int i = 0; i < g->count; ++i, v += 2) {
        if (v[0] == kPenUp) {
          down = false;
          continue;
        }
        int qx = X(pen + v[0] - g->left), qy = Y(v[1]);
        if (down)
          ThinLine(px, py, qx, qy, c);
        else if (i + 1 == g->count || v[2] == kPenUp)
          Plot(qx, qy, c);  // a lone dot
        px = qx;
        py = qy;
        down = true;
      }
    }
    pen += AdvanceOf(f, ch);
  }
}

}  // namespace

namespace platform {

const std::uint8_t kDefaultPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

const std::uint8_t* Framebuffer() {
  return Dev().fb;
}
const std::uint8_t* PaletteRegisters() {
  return Dev().palette;
}
std::uint64_t FrameGeneration() {
  return Dev().generation;
}

std::uint32_t RgbOfColourValue(std::uint8_t v) {
  auto level = [v](int hi, int lo) {
    return std::uint32_t(((v >> hi) & 1) * 0xAA + ((v >> lo) & 1) * 0x55);
  };
  return level(2, 5) << 16 | level(1, 4) << 8 | level(0, 3);
}

void ResetDevice() {
  Device& d = Dev();
  std::memset(d.fb, 0, sizeof d.fb);
  ResetState(d);
  ++d.generation;
}

}  // namespace platform

void InitGraph(Integer& driver, Integer& mode, const std::string& /*path*/) {
  if (!platform::CurrentBackend().Open()) {
    Dev().result = grNotDetected;
    driver = grNotDetected;
    return;
  }
  platform::ResetDevice();
  driver = 9;  // the VGA driver
  mode = 2;    // 640 x 480, 16 colours
}

Integer GraphResult() {
  Integer r = Dev().result;
  Dev().result = grOk;
  return r;
}

void CloseGraph() {
  platform::CurrentBackend().Close();
}

void ClearDevice() {
  std::memset(Dev().fb, 0, sizeof Dev().fb);
  Dev().cpx = Dev().cpy = 0;
  Changed();
}

void SetColor(Word color) {
  Dev().color = color & 15;
}
Word GetColor() {
  return Dev().color;
}

void SetLineStyle(Word /*style*/, Word /*pattern*/, Word thickness) {
  Dev().thickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

void SetFillStyle(Word /*pattern*/, Word color) {
  Dev().fillColor = color & 15;
}

void Bar(Integer x1, Integer y1, Integer x2, Integer y2) {
  FillRect(x1, y1, x2, y2, Dev().fillColor);
  Changed();
}

void Line(Integer x1, Integer y1, Integer x2, Integer y2) {
  DrawLine(x1, y1, x2, y2);
  Changed();
}

void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2) {
  // Thick outlines get square corners: the horizontal sides reach over the vertical ones.
  int ext = Dev().thickness == ThickWidth ? 1 : 0;
  int l = std::min(x1, x2) - ext, r = std::max(x1, x2) + ext;
  DrawLine(l, y1, r, y1);
  DrawLine(x2, y1, x2, y2);
  DrawLine(r, y2, l, y2);
  DrawLine(x1, y2, x1, y1);
  Changed();
}

void MoveTo(Integer x, Integer y) {
  Dev().cpx = x;
  Dev().cpy = y;
}

void LineTo(Integer x, Integer y) {
  DrawLine(Dev().cpx, Dev().cpy, x, y);
  Dev().cpx = x;
  Dev().cpy = y;
  Changed();
}

void Arc(Integer x, Integer y, Word stangle, Word endangle, Word radius) {
  const int r = radius;
  int span = int(endangle) - int(stangle);
  if (span < 0) span += 360;
  if (span == 0 && endangle != stangle) span = 360;
  span = std::min(span, 360);
  const double start = stangle % 360;
  const bool thick = Dev().thickness == ThickWidth;
  // Band of squared distances, doubled to stay in integers: (2r - w)^2 <= 4 d^2 < (2r + w)^2.
  const int w = thick ? 3 : 1;
  const long lo = std::max(0, 2 * r - w), hi = 2L * r + w;
  const long lo2 = (2 * r - w) < 0 ? 0 : lo * lo, hi2 = hi * hi;
  const int reach = r + (thick ? 2 : 1);
  const int c = Dev().color;
  // Only the part of the bounding square that lies on the screen is visited.
  const int dyFrom = std::max(-reach, -int(y)), dyTo = std::min(reach, kScreenH - 1 - y);
  const int dxFrom = std::max(-reach, -int(x)), dxTo = std::min(reach, kScreenW - 1 - x);
  // An arc from and to whole quarters (the frames' ends) takes a pixel off the axes by its
  // quadrant alone: its angle lies inside one, further from either side than any rounding.
  const bool quarters = stangle % 90 == 0 && span % 90 == 0;
  const int firstQuarter = stangle % 360 / 90, quartersSpanned = span / 90;
  for (int dy = dyFrom; dy <= dyTo; ++dy) {
    const int py = y + dy;
    auto visit = [&](int dx) {
      const long d2 = 4L * (long(dx) * dx + long(dy) * dy);
      if (d2 < lo2 || d2 >= hi2) return;
      const int px = x + dx;
      if (quarters && dx != 0 && dy != 0) {
        // Quadrants counted counter-clockwise from the right, the y axis pointing up.
        const int q = dx > 0 ? (dy < 0 ? 0 : 3) : (dy < 0 ? 1 : 2);
        if ((q - firstQuarter + 4) % 4 < quartersSpanned) Plot(px, py, c);
        return;
      }
      double a = (dx == 0 && dy == 0) ? start : std::atan2(-double(dy), double(dx)) * 180.0 / M_PI;
      double rel = a - start;
      while (rel < 0) rel += 360;
      while (rel >= 360) rel -= 360;
      if (rel <= span + 1e-9 || span == 360) Plot(px, py, c);
    };
    // The band crosses this row in at most two runs of columns: |dx| from just inside the
    // inner circle to just outside the outer one. The bounds are taken a column wide on either
    // side; the test above decides every pixel.
    const long outerRoom = hi2 - 4L * dy * dy;
    if (outerRoom <= 0) continue;
    const int outer = int(std::sqrt(double(outerRoom) / 4)) + 1;
    const long innerRoom = lo2 - 4L * dy * dy;
    const int inner = innerRoom > 0 ? int(std::sqrt(double(innerRoom) / 4)) - 1 : -1;
    for (int dx = std::max(dxFrom, -outer), to = std::min(dxTo, -inner - 1); dx <= to; ++dx)
      visit(dx);
    for (int dx = std::max(dxFrom, std::max(inner + 1, -inner)), to = std::min(dxTo, outer);
         dx <= to; ++dx)
      visit(dx);
  }
  Changed();
}

namespace {

// Eight pixels at a time, for the fill's scans: a word holds pixels i..i+7 from its lowest
// byte up. Each mask has 0x80 in the bytes that match.
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kOnes = 0x0101010101010101ULL;

std::uint64_t Load8(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The bytes of v that equal the byte repeated in `b8` (exact in every byte).
std::uint64_t Equal8(std::uint64_t v, std::uint64_t b8) {
  const std::uint64_t x = v ^ b8;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

}  // namespace

void FloodFill(Integer sx, Integer sy, Word border) {
  Device& d = Dev();
  const std::uint8_t b = border & 15, fill = d.fillColor & 15;
  std::uint8_t* const fb = d.fb;
  if (sx < 0 || sx >= kScreenW || sy < 0 || sy >= kScreenH || fb[sy * kScreenW + sx] == b) return;
  // Visited pixels hold a value that is no palette index until the fill ends, and only then
  // take the fill colour, so one look at a pixel tells both whether it bounds the region and
  // whether it was visited; the box around them is all that needs that last pass.
  constexpr std::uint8_t kVisited = 0xFF;
  const std::uint64_t border8 = b * kOnes, visited8 = kVisited * kOnes;
  auto open = [fb, b](int i) { return fb[i] != b && fb[i] != kVisited; };
  // Pixels that bound the region or were visited, among the eight from p.
  auto closed8 = [&](const std::uint8_t* p) {
    const std::uint64_t v = Load8(p);
    return Equal8(v, border8) | Equal8(v, visited8);
  };
  int top = sy, bottom = sy, left = sx, right = sx;
  static std::vector<std::pair<int, int>> stack;
  stack.assign(1, {sx, sy});
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    const int row = y * kScreenW;
    if (!open(row + x)) continue;
    // The open span around x: leftwards and rightwards eight pixels at a time within the row.
    int l = x, r = x;
    while (l >= 8) {
      const std::uint64_t c = closed8(fb + row + l - 8);
      if (c) {
        l -= (std::countl_zero(c) + 1) / 8;
        break;
      }
      l -= 8;
    }
    while (l > 0 && open(row + l - 1)) --l;
    while (r + 8 < kScreenW) {
      const std::uint64_t c = closed8(fb + row + r + 1);
      if (c) {
        r += std::countr_zero(c) / 8;
        break;
      }
      r += 8;
    }
    while (r < kScreenW - 1 && open(row + r + 1)) ++r;
    std::memset(fb + row + l, kVisited, static_cast<std::size_t>(r - l + 1));
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    left = std::min(left, l);
    right = std::max(right, r);
    // Every run of open pixels beside the span in the rows above and below gets one seed.
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= kScreenH) continue;
      const int nrow = ny * kScreenW;
      bool inRun = false;
      int i = l;
      for (; i + 8 <= r + 1; i += 8) {
        const std::uint64_t openBytes = ~closed8(fb + nrow + i) & (kOnes << 7);
        // The open pixels whose left neighbour (in the word, or the last one before it) is not.
        std::uint64_t starts = openBytes & ~((openBytes << 8) | (inRun ? 0x80ULL : 0));
        while (starts) {
          stack.emplace_back(i + std::countr_zero(starts) / 8, ny);
          starts &= starts - 1;
        }
        inRun = (openBytes >> 63) != 0;
      }
      for (; i <= r; ++i) {
        const bool ok = open(nrow + i);
        if (ok && !inRun) stack.emplace_back(i, ny);
        inRun = ok;
      }
    }
  }
  const std::uint64_t fill8 = fill * kOnes;
  for (int y = top; y <= bottom; ++y) {
    std::uint8_t* p = fb + y * kScreenW;
    int x = left;
    for (; x + 8 <= right + 1; x += 8) {
      const std::uint64_t v = Load8(p + x), m = Equal8(v, visited8);
      if (!m) continue;
      const std::uint64_t bytes = (m >> 7) * 0xFF, filled = (v & ~bytes) | (fill8 & bytes);
      std::memcpy(p + x, &filled, sizeof filled);
    }
    for (; x <= right; ++x)
      if (p[x] == kVisited) p[x] = fill;
  }
  Changed();
}

void PutPixel(Integer x, Integer y, Word color) {
  Plot(x, y, color);
  Changed();
}

Word GetPixel(Integer x, Integer y) {
  if (x < 0 || x >= kScreenW || y < 0 || y >= kScreenH) return 0;
  return Dev().fb[y * kScreenW + x];
}

namespace {
constexpr long kImageHeader = 4;
long ImageBytes(long w, long h) {
  return kImageHeader + (w + 1) / 2 * h;
}
}  // namespace

Word ImageSize(Integer x1, Integer y1, Integer x2, Integer y2) {
  long w = std::abs(long(x2) - x1) + 1, h = std::abs(long(y2) - y1) + 1;
  long n = ImageBytes(w, h);
  return n > 65535 ? 0 : Word(n);
}

void GetImage(Integer x1, Integer y1, Integer x2, Integer y2, void* bitmap) {
  int ax = std::min(x1, x2), ay = std::min(y1, y2);
  int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
  if (ImageBytes(w, h) > 65535) return;
  auto* out = static_cast<std::uint8_t*>(bitmap);
  out[0] = std::uint8_t(w);
  out[1] = std::uint8_t(w >> 8);
  out[2] = std::uint8_t(h);
  out[3] = std::uint8_t(h >> 8);
  std::uint8_t* p = out + kImageHeader;
  const int rowBytes = (w + 1) / 2;
  const std::uint8_t* fb = Dev().fb;
  for (int j = 0; j < h; ++j, p += rowBytes) {
    std::memset(p, 0, rowBytes);
    const int y = ay + j;
    if (y < 0 || y >= kScreenH) continue;
    const std::uint8_t* src = fb + y * kScreenW;
    int i = std::max(0, -ax);
    const int end = std::min(w, kScreenW - ax);
    // Two pixels a byte; an odd first or last pixel of the visible part alone.
    if (i < end && (i & 1)) {
      p[i / 2] |= src[ax + i];
      ++i;
    }
    for (; i + 1 < end; i += 2) p[i / 2] = std::uint8_t(src[ax + i] << 4 | src[ax + i + 1]);
    if (i < end) p[i / 2] |= std::uint8_t(src[ax + i] << 4);
  }
}

void PutImage(Integer x, Integer y, const void* bitmap, Word /*mode*/) {
  const auto* in = static_cast<const std::uint8_t*>(bitmap);
  const int w = in[0] | in[1] << 8, h = in[2] | in[3] << 8;
  const std::uint8_t* p = in + kImageHeader;
  const int rowBytes = (w + 1) / 2;
  for (int j = 0; j < h; ++j, p += rowBytes) {
    const int py = y + j;
    if (py < 0 || py >= kScreenH) continue;
    std::uint8_t* dst = Dev().fb + py * kScreenW;
    int i = std::max(0, -int(x));
    const int end = std::min(w, kScreenW - x);
    // Two pixels a byte; an odd first or last pixel of the visible part alone.
    if (i < end && (i & 1)) {
      dst[x + i] = p[i / 2] & 15;
      ++i;
    }
    for (; i + 1 < end; i += 2) {
      dst[x + i] = p[i / 2] >> 4;
      dst[x + i + 1] = p[i / 2] & 15;
    }
    if (i < end) dst[x + i] = p[i / 2] >> 4;
  }
  Changed();
  platform::CurrentBackend().ImageCopied();
}

void SetTextStyle(Word font, Word direction, Word size) {
  Dev().font = font;
  Dev().direction = direction;
  Dev().size = size;
}

void SetTextJustify(Word horiz, Word vert) {
  Dev().hjust = horiz;
  Dev().vjust = vert;
}

void OutTextXY(Integer x, Integer y, const std::string& text) {
  if (Dev().font == DefaultFont)
    BitmapText(x, y, text);
  else
    StrokeText(x, y, text);
  Changed();
}

Word TextWidth(const std::string& text) {
  return Word(TextW(text));
}
Word TextHeight(const std::string& /*text*/) {
  return Word(TextH());
}

void SetPaletteRegister(Byte entry, Byte value) {
  if (entry > 15) return;
  Dev().palette[entry] = value & 63;
  Changed();
}
