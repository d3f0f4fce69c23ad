#include "ui/kit.h"

#include <vector>

#include "platform/halt.h"
#include "support/fixture.h"

namespace {

std::vector<std::uint8_t> Screen() {
  return {platform::Framebuffer(), platform::Framebuffer() + kScreenW * kScreenH};
}

// Vertical stripes 4 pixels wide, as a busy background under a dialog.
void Stripes(Word a, Word b) {
  for (int x = 0; x < kScreenW; x += 4) {
    SetFillStyle(SolidFill, (x / 4) % 2 ? a : b);
    Bar(static_cast<Integer>(x), 0, static_cast<Integer>(x + 3), kScreenH - 1);
  }
}

using Kit = HeadlessTest;

TEST_F(Kit, BoxLeavesItsFaceColourForWhatFollows) {
  Box(270, 260, 370, 290, 5, 13, 0);
  EXPECT_EQ(Px(271, 275), 13);  // light left edge
  EXPECT_EQ(Px(320, 261), 13);  // light top edge
  EXPECT_EQ(Px(369, 275), 0);   // shadow right edge
  EXPECT_EQ(Px(320, 289), 0);   // shadow bottom edge
  EXPECT_EQ(Px(320, 275), 5);
  EXPECT_EQ(GetColor(), 5);
  Bar(10, 10, 20, 20);
  EXPECT_EQ(Px(15, 15), 5);  // magenta without a new fill style
}

TEST_F(Kit, StlacSeRedrawsTheFrameButNeverTheFace) {
  Box(100, 100, 200, 140, 7, 11, 0);
  StlacSe(100, 100, 200, 140, 1, 1, 1);  // pressed
  EXPECT_EQ(Px(101, 120), 1);
  EXPECT_EQ(Px(103, 120), 1);  // the ring, 3 pixels inside
  EXPECT_EQ(Px(150, 103), 1);
  EXPECT_EQ(Px(105, 120), 7);
  EXPECT_EQ(Px(150, 120), 7);
  StlacSe(100, 100, 200, 140, 1, 11, 0);  // released
  EXPECT_EQ(Px(101, 120), 11);
  EXPECT_EQ(Px(199, 120), 0);
  EXPECT_EQ(Px(150, 139), 0);
  EXPECT_EQ(Px(103, 120), 1);  // the blue ring stays
  EXPECT_EQ(Px(197, 120), 1);
  EXPECT_EQ(Px(150, 120), 7);
  EXPECT_EQ(Px(105, 120), 7);
}

// Outline thick and centred: the line at y1 covers y1-1..y1+1 in the outline colour, the
// black line 2 pixels outside covers y1-3..y1-1 (drawn last, so y1-1 is black).
TEST_F(Kit, MessageBoxFrameIsALandscapeStadium) {
  Stripes(0, 3);
  SetFillStyle(SolidFill, 12);  // a patch of the outline colour inside
  Bar(300, 230, 340, 250);
  const auto before = Screen();
  Frame(126, 176, 514, 304, 12, 4, true);
  // r = 64, ends centred at (190, 240) and (450, 240).
  EXPECT_EQ(Px(320, 176), 12);
  EXPECT_EQ(Px(320, 177), 12);
  EXPECT_EQ(Px(320, 175), 0);
  EXPECT_EQ(Px(320, 174), 0);
  EXPECT_EQ(Px(320, 304), 12);
  EXPECT_EQ(Px(320, 306), 0);
  EXPECT_EQ(Px(126, 240), 12);
  EXPECT_EQ(Px(124, 240), 0);
  EXPECT_EQ(Px(514, 240), 12);
  EXPECT_EQ(Px(516, 240), 0);
  EXPECT_EQ(Px(190, 176), 12);  // where the end meets the top line
  EXPECT_EQ(Px(450, 304), 12);
  // The inside is red everywhere, whatever was there before.
  for (int x = 128; x <= 512; ++x) EXPECT_EQ(Px(x, 240), 4) << x;
  for (int y = 178; y <= 302; ++y) EXPECT_EQ(Px(320, y), 4) << y;
  for (int y = 178; y <= 302; ++y) EXPECT_EQ(Px(190, y), 4) << y;
  // Nothing outside the saved rectangle 120..520 x 170..310 changes, nor its corners.
  const auto after = Screen();
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const bool inRect = x >= 120 && x <= 520 && y >= 170 && y <= 310;
      const bool corner = (x < 140 || x > 500) && (y < 190 || y > 290);
      if (!inRect || corner) {
        ASSERT_EQ(after[y * kScreenW + x], before[y * kScreenW + x]) << x << "," << y;
      }
    }
  }
}

TEST_F(Kit, LoadDialogFrameIsUpright) {
  Stripes(0, 14);
  Frame(186, 46, 454, 434, 9, 1, true);
  // r = 134, ends centred at (320, 180) and (320, 300).
  EXPECT_EQ(Px(320, 46), 9);
  EXPECT_EQ(Px(320, 44), 0);
  EXPECT_EQ(Px(320, 434), 9);
  EXPECT_EQ(Px(320, 436), 0);
  EXPECT_EQ(Px(186, 240), 9);
  EXPECT_EQ(Px(184, 240), 0);
  EXPECT_EQ(Px(454, 240), 9);
  EXPECT_EQ(Px(186, 180), 9);  // where the top end meets the side lines
  EXPECT_EQ(Px(454, 300), 9);
  for (int y = 48; y <= 432; ++y) EXPECT_EQ(Px(320, y), 1) << y;
  for (int x = 188; x <= 452; ++x) EXPECT_EQ(Px(x, 240), 1) << x;
}

// A square is upright. Its side 101 gives r = 51 (50.5 rounded away from zero), so the
// upright shape's ends are centred at y1+51 and y1+50 and reach x2+1 and y2; the
// landscape one's would be centred at x1+51 and x1+50 and reach x2 and y2+1.
TEST_F(Kit, SquareFrameIsUprightWithItsRadiusRoundedUp) {
  Frame(200, 100, 301, 201, 9, 1, false);
  EXPECT_EQ(Px(303, 151), 9);
  EXPECT_EQ(Px(251, 202), 9);
  EXPECT_EQ(Px(251, 203), 0);
  EXPECT_EQ(Px(251, 99), 9);
  EXPECT_EQ(Px(251, 98), 0);
  EXPECT_EQ(Px(251, 150), 1);
}

TEST_F(Kit, SavedViewComesBackExactly) {
  Stripes(3, 14);
  Box(150, 150, 250, 200, 5, 13, 0);
  const auto before = Screen();
  SavedView v;
  SaveView(120, 170, 520, 310, v);
  EXPECT_EQ(v.size, ImageSize(120, 170, 520, 310));
  Frame(126, 176, 514, 304, 12, 4, true);
  ASSERT_NE(Screen(), before);
  RestView(120, 170, v);
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(v.image.empty());
}

TEST_F(Kit, SavingTheWholeScreenIsAFatalEnd) {
  SavedView v;
  try {
    SaveView(0, 0, kScreenW - 1, kScreenH - 1, v);
    FAIL() << "no Halt";
  } catch (const Halt& h) {
    EXPECT_EQ(h.code, 1);
  }
  EXPECT_NE(platform::CapturedConsole().find("nelze ulozit"), std::string::npos);
}

TEST_F(Kit, NaStrGivesPlainDecimals) {
  struct Case {
    Integer n;
    const char* text;
  };
  for (const Case c : {Case{0, "0"}, Case{-5, "-5"}, Case{7, "7"}, Case{120, "120"},
                       Case{32767, "32767"}, Case{-32768, "-32768"}}) {
    EXPECT_EQ(NaStr(c.n), c.text);
  }
}

TEST_F(Kit, ZmenBarvuSetsOnePaletteRegister) {
  ZmenBarvu(8, 73);
  EXPECT_EQ(platform::PaletteRegisters()[8], 73 & 63);
  EXPECT_EQ(platform::RgbOfColourValue(platform::PaletteRegisters()[8]), 0x0000FFu);
  EXPECT_EQ(platform::PaletteRegisters()[7], platform::kDefaultPalette[7]);
}

}  // namespace
