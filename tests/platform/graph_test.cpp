// Pixel tests of the graphics device's primitives.
#include "platform/graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "support/fixture.h"

namespace {

class GraphTest : public HeadlessTest {
 protected:
  static int Count(int colour) {
    int n = 0;
    for (int i = 0; i < kScreenW * kScreenH; ++i) n += platform::Framebuffer()[i] == colour;
    return n;
  }
};

TEST_F(GraphTest, BarIncludesBothCornersAndClips) {
  SetFillStyle(SolidFill, 5);
  Bar(30, 20, 10, 40);  // swapped corners
  EXPECT_EQ(Count(5), 21 * 21);
  EXPECT_EQ(Px(10, 20), 5);
  EXPECT_EQ(Px(30, 40), 5);
  EXPECT_EQ(Px(31, 40), 0);
  EXPECT_EQ(Px(30, 41), 0);

  platform::ResetDevice();
  SetFillStyle(SolidFill, 6);
  Bar(-100, -100, 700, 600);
  EXPECT_EQ(Count(6), kScreenW * kScreenH);
  platform::ResetDevice();
  Bar(-20, 470, -1, 479);  // wholly off screen
  Bar(640, 0, 700, 10);
  EXPECT_EQ(Count(0), kScreenW * kScreenH);
}

TEST_F(GraphTest, LinesClipAndThickLinesAreCentred) {
  SetColor(2);
  Line(-50, 10, 700, 10);
  EXPECT_EQ(Count(2), kScreenW);
  Line(-10, -10, -1, 300);  // off screen
  EXPECT_EQ(Count(2), kScreenW);

  // Thick: three rows for a flat line, three columns for a steep one, ends not extended.
  platform::ResetDevice();
  SetColor(3);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(100, 50, 200, 50);
  Line(300, 100, 300, 150);
  EXPECT_EQ(Count(3), 3 * 101 + 3 * 51);
  for (int y : {49, 50, 51}) {
    EXPECT_EQ(Px(100, y), 3);
    EXPECT_EQ(Px(200, y), 3);
    EXPECT_EQ(Px(99, y), 0);
    EXPECT_EQ(Px(201, y), 0);
  }
  for (int x : {299, 300, 301}) {
    EXPECT_EQ(Px(x, 100), 3);
    EXPECT_EQ(Px(x, 150), 3);
  }
  EXPECT_EQ(Px(100, 48), 0);
  EXPECT_EQ(Px(100, 52), 0);
  EXPECT_EQ(Px(298, 120), 0);
  EXPECT_EQ(Px(302, 120), 0);

  // A thin diagonal has one pixel per column; LineTo moves the current position.
  platform::ResetDevice();
  SetColor(4);
  MoveTo(10, 10);
  LineTo(20, 15);
  LineTo(20, 25);
  EXPECT_EQ(Px(10, 10), 4);
  EXPECT_EQ(Px(20, 15), 4);
  EXPECT_EQ(Px(20, 25), 4);
  EXPECT_EQ(Count(4), 11 + 10);
}

TEST_F(GraphTest, RectangleIsFourLines) {
  SetColor(1);
  Rectangle(120, 220, 316, 416);
  EXPECT_EQ(Count(1), 4 * 196);
  platform::ResetDevice();
  SetColor(1);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Rectangle(100, 40, 540, 440);
  for (int d : {-1, 0, 1}) {
    EXPECT_EQ(Px(300, 40 + d), 1);
    EXPECT_EQ(Px(100 + d, 200), 1);
  }
  for (int x : {99, 541})
    for (int y : {39, 441}) EXPECT_EQ(Px(x, y), 1) << x << "," << y;  // square corners
  EXPECT_EQ(Px(300, 42), 0);
  EXPECT_EQ(Px(102, 200), 0);
}

TEST_F(GraphTest, FloodFillIsFourConnectedAndStopsAtTheBorder) {
  // A diamond of thin diagonal lines: 8-connected, yet it holds a 4-connected fill.
  SetColor(12);
  MoveTo(100, 50);
  LineTo(150, 100);
  LineTo(100, 150);
  LineTo(50, 100);
  LineTo(100, 50);
  // Something of another colour inside is filled over; a pixel of the border colour elsewhere
  // is not.
  PutPixel(100, 100, 7);
  PutPixel(300, 300, 12);
  SetFillStyle(SolidFill, 14);
  FloodFill(100, 90, 12);
  EXPECT_EQ(Px(100, 100), 14);
  EXPECT_EQ(Px(100, 55), 14);
  EXPECT_EQ(Px(100, 49), 0);
  EXPECT_EQ(Px(40, 100), 0);
  EXPECT_EQ(Px(0, 0), 0);
  EXPECT_EQ(Px(300, 300), 12);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (std::abs(x - 100) + std::abs(y - 100) > 51) {
        ASSERT_NE(Px(x, y), 14) << x << "," << y;
      }

  // Seeded on the border, or off the screen: nothing happens.
  int before = Count(14);
  SetFillStyle(SolidFill, 2);
  FloodFill(100, 50, 12);
  FloodFill(-1, 5, 12);
  EXPECT_EQ(Count(14), before);
  EXPECT_EQ(Count(2), 0);

  // The region already in the fill colour is still filled up to the border only, and a fill
  // without any border covers the screen.
  FloodFill(5, 5, 12);
  EXPECT_EQ(Px(0, 0), 2);
  EXPECT_EQ(Px(639, 479), 2);
  EXPECT_EQ(Px(100, 100), 14);
}

TEST_F(GraphTest, FloodFillCrossesPixelsAlreadyInTheFillColour) {
  // A box of border colour split in two by a wall in the fill colour: the fill passes the
  // wall (it is no border) and fills the far half too, and nothing outside the box.
  SetColor(12);
  Rectangle(10, 10, 60, 40);
  SetColor(3);
  MoveTo(30, 11);
  LineTo(30, 39);
  SetFillStyle(SolidFill, 3);
  FloodFill(20, 20, 12);
  for (int y = 11; y <= 39; ++y)
    for (int x = 11; x <= 59; ++x) ASSERT_EQ(Px(x, y), 3) << x << "," << y;
  EXPECT_EQ(Px(10, 10), 12);
  EXPECT_EQ(Px(61, 20), 0);
  EXPECT_EQ(Count(3), 49 * 29);
}

TEST_F(GraphTest, FloodFillMatchesAPixelByPixelFillOnRandomPictures) {
  // Pictures of scattered border pixels, walls and pixels already in the fill colour, filled
  // from random seeds; a plain breadth-first fill of the same picture must give every pixel.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const Word border = Word(next() % 16), fill = Word(next() % 16);
    const int density = 2 + int(next() % 20);  // one border pixel in `density`, about
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        const unsigned r = next();
        PutPixel(Integer(x), Integer(y), r % unsigned(density) == 0 ? border : Word(r / 7 % 16));
      }
    SetColor(border);
    for (int k = 0; k < 6; ++k)
      Line(Integer(next() % kScreenW), Integer(next() % kScreenH), Integer(next() % kScreenW),
           Integer(next() % kScreenH));
    std::vector<std::uint8_t> expected(std::size_t(kScreenW) * kScreenH);
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x)
        expected[std::size_t(y * kScreenW + x)] = std::uint8_t(Px(x, y));
    const int sx = int(next() % kScreenW), sy = int(next() % kScreenH);
    if (expected[std::size_t(sy * kScreenW + sx)] != border) {
      std::vector<bool> seen(expected.size(), false);
      std::vector<int> queue{sy * kScreenW + sx};
      seen[std::size_t(queue[0])] = true;
      for (std::size_t q = 0; q < queue.size(); ++q) {
        const int i = queue[q], x = i % kScreenW, y = i / kScreenW;
        expected[std::size_t(i)] = std::uint8_t(fill);
        const int next4[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next4) {
          if (n[0] < 0 || n[0] >= kScreenW || n[1] < 0 || n[1] >= kScreenH) continue;
          const int j = n[1] * kScreenW + n[0];
          if (seen[std::size_t(j)] || Px(n[0], n[1]) == int(border)) continue;
          seen[std::size_t(j)] = true;
          queue.push_back(j);
        }
      }
    }
    SetFillStyle(SolidFill, fill);
    FloodFill(Integer(sx), Integer(sy), border);
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x)
        ASSERT_EQ(Px(x, y), int(expected[std::size_t(y * kScreenW + x)])) << x << "," << y;
  }
}

// Frame's drawing steps: the stadium outline of thick arcs and lines, filled from the centre of
// its left (or top) end, once with the outline colour as border and once with black.
void DrawStadium(int x1, int y1, int x2, int y2, Word outline, Word inside) {
  const bool landscape = x2 - x1 > y2 - y1;
  const int r = int(std::lround((landscape ? y2 - y1 : x2 - x1) / 2.0));
  auto outlineIn = [&](Word c) {
    SetColor(c);
    if (landscape) {
      Arc(x1 + r, y1 + r, 90, 270, r);
      Arc(x2 - r, y1 + r, 270, 90, r);
      Line(x1 + r, y1, x2 - r, y1);
      Line(x1 + r, y2, x2 - r, y2);
    } else {
      Arc(x1 + r, y1 + r, 0, 180, r);
      Arc(x1 + r, y2 - r, 180, 360, r);
      Line(x1, y1 + r, x1, y2 - r);
      Line(x2, y1 + r, x2, y2 - r);
    }
  };
  SetLineStyle(SolidLn, 0, ThickWidth);
  outlineIn(outline);
  SetFillStyle(SolidFill, outline);
  FloodFill(x1 + r, y1 + r, outline);
  outlineIn(0);
  SetFillStyle(SolidFill, inside);
  FloodFill(x1 + r, y1 + r, 0);
  outlineIn(outline);
}

TEST_F(GraphTest, EveryDialogFrameIsClosed) {
  struct Frame {
    int x1, y1, x2, y2;
  } frames[] = {{126, 176, 514, 304}, {11, 186, 629, 294}, {56, 176, 584, 304}, {56, 206, 584, 294},
                {26, 256, 614, 394},  {56, 156, 584, 324}, {186, 46, 454, 434}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(testing::Message() << f.x1 << "," << f.y1 << "," << f.x2 << "," << f.y2);
    platform::ResetDevice();
    DrawStadium(f.x1, f.y1, f.x2, f.y2, 12, 4);
    const bool landscape = f.x2 - f.x1 > f.y2 - f.y1;
    const double r = std::lround((landscape ? f.y2 - f.y1 : f.x2 - f.x1) / 2.0);
    int wrongOutside = 0, wrongInside = 0;
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        // Distance from the stadium's spine.
        double d;
        if (landscape) {
          double cx = std::clamp<double>(x, f.x1 + r, f.x2 - r);
          d = std::hypot(x - cx, y - (f.y1 + r));
        } else {
          double cy = std::clamp<double>(y, f.y1 + r, f.y2 - r);
          d = std::hypot(x - (f.x1 + r), y - cy);
        }
        if (d > r + 2) wrongOutside += Px(x, y) != 0;
        if (d < r - 2) wrongInside += Px(x, y) != 4;
        if (std::abs(d - r) < 0.5) wrongInside += Px(x, y) != 12;
      }
    EXPECT_EQ(wrongOutside, 0);
    EXPECT_EQ(wrongInside, 0);
  }
}

TEST_F(GraphTest, ArcAngles) {
  // Counter-clockwise with y up: 0..90 is the upper right quarter; 270..90 wraps through 0.
  SetColor(9);
  Arc(200, 200, 0, 90, 50);
  EXPECT_EQ(Px(250, 200), 9);
  EXPECT_EQ(Px(200, 150), 9);
  EXPECT_EQ(Px(236, 165), 9);
  EXPECT_EQ(Px(165, 235), 0);
  EXPECT_EQ(Px(150, 200), 0);
  platform::ResetDevice();
  SetColor(9);
  Arc(200, 200, 270, 90, 50);
  EXPECT_EQ(Px(250, 200), 9);
  EXPECT_EQ(Px(200, 250), 9);
  EXPECT_EQ(Px(200, 150), 9);
  EXPECT_EQ(Px(150, 200), 0);
  // Clipped at the screen's edge without harm, however large.
  Arc(0, 0, 0, 360, 30);
  EXPECT_EQ(Px(30, 0), 9);
  EXPECT_EQ(Px(0, 30), 9);
  platform::ResetDevice();
  SetColor(9);
  Arc(-30000, 240, 0, 360, 30320);
  EXPECT_EQ(Px(320, 240), 9);
  EXPECT_EQ(Px(310, 240), 0);
  Arc(320, 240, 0, 360, 65535);  // wholly off the screen
  EXPECT_EQ(Px(330, 240), 0);
}

// Every arc is the set of pixels its definition gives: distance from the centre doubled and
// squared within the band, (2r - w)^2 <= 4 d^2 < (2r + w)^2 with w 3 thick or 1 thin, and
// the angle, counter-clockwise with y up, within the arc's range. Arcs of whole quarters, as
// the frames draw them, and of any angles, near the edges too.
TEST_F(GraphTest, ArcsArePixelsOfTheirDefinition) {
  std::uint32_t seed = 777;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 300; ++round) {
    const bool thick = round % 2 == 1, quarters = round % 3 != 0;
    const int r = 1 + int(next() % 200), cx = int(next() % 700) - 30, cy = int(next() % 540) - 30;
    const int st = quarters ? 90 * int(next() % 5) : int(next() % 400);
    const int en = quarters ? 90 * int(next() % 5) : int(next() % 400);
    SCOPED_TRACE(testing::Message() << "arc " << st << ".." << en << " r " << r << " at " << cx
                                    << "," << cy << (thick ? " thick" : " thin"));
    platform::ResetDevice();
    SetLineStyle(SolidLn, 0, thick ? ThickWidth : NormWidth);
    SetColor(5);
    Arc(Integer(cx), Integer(cy), Word(st), Word(en), Word(r));
    int span = en - st;
    if (span < 0) span += 360;
    if (span == 0 && en != st) span = 360;
    span = std::min(span, 360);
    const long w = thick ? 3 : 1, lo = std::max(0L, 2L * r - w), hi = 2L * r + w;
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        const long dx = x - cx, dy = y - cy, d2 = 4 * (dx * dx + dy * dy);
        bool on = d2 >= lo * lo && d2 < hi * hi;
        if (on && span != 360) {
          double a =
              (dx == 0 && dy == 0) ? st % 360 : std::atan2(-double(dy), double(dx)) * 180 / M_PI;
          double rel = a - st % 360;
          while (rel < 0) rel += 360;
          while (rel >= 360) rel -= 360;
          on = rel <= span + 1e-9;
        }
        ASSERT_EQ(Px(x, y), on ? 5 : 0) << x << "," << y;
      }
  }
}

// Whole circles, thin and thick, hold a flood fill from their centre at every radius.
TEST_F(GraphTest, CirclesAreClosed) {
  for (Word thickness : {NormWidth, ThickWidth})
    for (int r = 2; r <= 150; ++r) {
      SCOPED_TRACE(testing::Message() << "thickness " << thickness << " radius " << r);
      platform::ResetDevice();
      SetLineStyle(SolidLn, 0, thickness);
      SetColor(12);
      Arc(320, 240, 0, 360, Word(r));
      SetFillStyle(SolidFill, 4);
      FloodFill(320, 240, 12);
      ASSERT_EQ(Px(320 - r - 3, 240), 0);
      ASSERT_EQ(Px(0, 0), 0);
    }
}

TEST_F(GraphTest, ImageSizeLimits) {
  // The two largest rectangles the dialogs save fit in one buffer; a full screen does not.
  EXPECT_GT(ImageSize(5, 180, 635, 300), 0);
  EXPECT_GT(ImageSize(180, 40, 460, 440), 0);
  EXPECT_GE(ImageSize(5, 180, 635, 300), (631 + 1) / 2 * 121);
  EXPECT_EQ(ImageSize(0, 0, 639, 479), 0);
  EXPECT_EQ(ImageSize(0, 0, 639, 204), 0);  // just over 65,535 bytes
  EXPECT_GT(ImageSize(0, 0, 639, 203), 0);
  EXPECT_EQ(ImageSize(10, 10, 10, 10), ImageSize(10, 10, 10, 10));
  EXPECT_EQ(ImageSize(20, 20, 10, 10), ImageSize(10, 10, 20, 20));
}

TEST_F(GraphTest, ImageRoundTripAndClipping) {
  // A pattern of all 16 colours, odd width so the packing's last nibble counts.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 29; ++x) PutPixel(100 + x, 92 + y, (x * 3 + y) % 16);
  std::vector<unsigned char> buf(ImageSize(100, 92, 128, 121));
  GetImage(100, 92, 128, 121, buf.data());
  PutImage(300, 300, buf.data(), CopyPut);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 29; ++x) ASSERT_EQ(Px(300 + x, 300 + y), (x * 3 + y) % 16) << x << "," << y;
  EXPECT_EQ(Px(329, 300), 0);
  EXPECT_EQ(Px(300, 330), 0);

  // Put partly off every edge: the visible part lands, nothing wraps.
  platform::ResetDevice();
  PutImage(-10, -10, buf.data(), CopyPut);
  EXPECT_EQ(Px(0, 0), (10 * 3 + 10) % 16);
  PutImage(630, 470, buf.data(), CopyPut);
  EXPECT_EQ(Px(639, 479), (9 * 3 + 9) % 16);
  EXPECT_EQ(Px(0, 1), (10 * 3 + 11) % 16);  // the first copy is untouched by the second
  // From an odd column off the left edge: every visible pixel of a row.
  platform::ResetDevice();
  PutImage(-9, 0, buf.data(), CopyPut);
  for (int x = 0; x < 20; ++x) ASSERT_EQ(Px(x, 0), ((x + 9) * 3) % 16) << x;
  EXPECT_EQ(Px(20, 0), 0);

  // Saving a rectangle that reaches off the screen reads 0 there.
  platform::ResetDevice();
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 9, 9);
  std::vector<unsigned char> edge(ImageSize(-5, -5, 4, 4));
  GetImage(-5, -5, 4, 4, edge.data());
  platform::ResetDevice();
  PutImage(50, 50, edge.data(), CopyPut);
  EXPECT_EQ(Px(54, 54), 0);
  EXPECT_EQ(Px(55, 55), 7);
  EXPECT_EQ(Px(59, 59), 7);
}

// Each image copy takes its period time on the machine's clock.
TEST_F(GraphTest, PutImageKeepsThePace) {
  std::vector<unsigned char> buf(ImageSize(100, 92, 128, 121));
  GetImage(100, 92, 128, 121, buf.data());
  const std::uint64_t t0 = platform::CurrentBackend().Now();
  for (int i = 0; i < 421; ++i) PutImage(Integer(97 + i % 400), 92, buf.data(), CopyPut);
  EXPECT_EQ(platform::CurrentBackend().Now() - t0, 421u * platform::HeadlessOptions{}.imageCopyMs);
}

TEST_F(GraphTest, InitGraphOpensAFreshDeviceOrReportsNoDisplay) {
  SetColor(3);
  PutPixel(5, 5, 3);
  Integer driver = 0, mode = 0;
  InitGraph(driver, mode, ".\\");
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(Px(5, 5), 0);
  EXPECT_EQ(GetColor(), 15);

  platform::HeadlessOptions noDisplay;
  noDisplay.display = false;
  platform::StartHeadless(platform::Script{}, noDisplay);
  driver = 0;
  InitGraph(driver, mode, ".\\");
  EXPECT_EQ(GraphResult(), grNotDetected);
}

TEST_F(GraphTest, PixelsAndState) {
  PutPixel(639, 479, 13);
  PutPixel(640, 0, 13);
  PutPixel(-1, 0, 13);
  EXPECT_EQ(GetPixel(639, 479), 13);
  EXPECT_EQ(GetPixel(640, 0), 0);
  EXPECT_EQ(GetPixel(-1, -1), 0);
  EXPECT_EQ(Count(13), 1);
  SetColor(5);
  EXPECT_EQ(GetColor(), 5);

  // ClearDevice blanks the screen; every change moves the frame generation on.
  std::uint64_t g = platform::FrameGeneration();
  ClearDevice();
  EXPECT_GT(platform::FrameGeneration(), g);
  EXPECT_EQ(Count(0), kScreenW * kScreenH);
  g = platform::FrameGeneration();
  PutPixel(1, 1, 1);
  EXPECT_GT(platform::FrameGeneration(), g);
  g = platform::FrameGeneration();
  SetPaletteRegister(3, 9);
  EXPECT_GT(platform::FrameGeneration(), g);
}

TEST_F(GraphTest, PaletteValues) {
  struct Case {
    std::uint8_t value;
    std::uint32_t rgb;
  } cases[] = {{0, 0x000000},  {1, 0x0000AA},  {7, 0xAAAAAA}, {20, 0xAA5500}, {55, 0xFFFFAA},
               {56, 0x555555}, {63, 0xFFFFFF}, {9, 0x0000FF}, {32, 0x550000}, {62, 0xFFFF55}};
  for (const Case& c : cases) EXPECT_EQ(platform::RgbOfColourValue(c.value), c.rgb) << int(c.value);
  const std::uint8_t* pal = platform::PaletteRegisters();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pal[i], platform::kDefaultPalette[i]);
  SetPaletteRegister(8, 73);
  EXPECT_EQ(pal[8], 9);
  platform::ResetDevice();
  EXPECT_EQ(pal[8], 56);
}

// A palette change recolours what is already on the screen.
TEST_F(GraphTest, PaletteChangeRecoloursThePicture) {
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 9, 9);
  EXPECT_EQ(platform::PresentedRgb()[0], 0xAAAAAAu);
  SetPaletteRegister(7, 55);
  EXPECT_EQ(platform::PresentedRgb()[0], 0xFFFFAAu);
  EXPECT_EQ(platform::PresentedRgb()[20], 0x000000u);
}

}  // namespace
