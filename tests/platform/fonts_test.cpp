// Text placement of the built-in fonts: the hot-key underlines of the captions must stand under
// their letters, stroked capitals must sit between the caption's y and its underline, and the
// solid block must blot out a progress number.
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graph.h"
#include "support/fixture.h"

namespace {

struct InkBox {
  int x1 = kScreenW, y1 = kScreenH, x2 = -1, y2 = -1;
  bool Empty() const { return x2 < 0; }
};

InkBox Ink(int colour = -1) {
  InkBox b;
  const std::uint8_t* fb = platform::Framebuffer();
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (colour < 0 ? fb[y * kScreenW + x] != 0 : fb[y * kScreenW + x] == colour) {
        b.x1 = std::min(b.x1, x);
        b.x2 = std::max(b.x2, x);
        b.y1 = std::min(b.y1, y);
        b.y2 = std::max(b.y2, y);
      }
  return b;
}

class FontTest : public HeadlessTest {};

struct Underlined {
  std::string caption;
  int size, centreX, letter;  // letter: index of the underlined character
  int underX1, underX2;
};

// Every caption with a hot-key underline, at the centre it is drawn at.
const Underlined kUnderlined[] = {
    {"HRA", 1, 435, 0, 414, 428},          {"KONEC", 1, 435, 0, 401, 415},
    {"ULOZ POLE", 1, 435, 0, 378, 392},    {"NAHRAJ POLE", 1, 435, 0, 365, 378},
    {"ULOZ HRU", 1, 435, 1, 397, 409},     {"NAHRAJ HRU", 1, 435, 1, 382, 395},
    {"PREHRAJ HRU", 1, 435, 0, 362, 372},  {"HLAVNI MENU", 1, 552, 0, 480, 495},
    {"O TAH ZPET", 1, 552, 0, 490, 502},   {"VSECHNO ZPET", 1, 552, 0, 478, 490},
    {"LET DO IT ME", 1, 552, 0, 478, 490}, {"TAH DOPREDU", 1, 552, 4, 530, 540},
    {"JED DO KONCE", 1, 552, 0, 478, 485}, {"POKRACUJ", 1, 553, 0, 498, 512},
    {"HLAVNI MENU", 1, 553, 0, 480, 495},  {"VSECHNY TAHY", 1, 553, 0, 475, 485},
    {"ANO", 2, 200, 0, 178, 192},          {"NE", 2, 440, 0, 425, 439},
};

// The ink of the underlined letter: the caption's start up to that letter drawn from the left
// edge that centring gives, less the same start without the letter.
TEST_F(FontTest, UnderlinesStandUnderTheirLetters) {
  for (const Underlined& u : kUnderlined) {
    SCOPED_TRACE(u.caption);
    platform::ResetDevice();
    SetTextStyle(ComplexFont, HorizDir, u.size);
    const int left = u.centreX - TextWidth(u.caption) / 2;
    SetTextJustify(LeftText, CenterText);
    SetColor(1);
    OutTextXY(left, 200, u.caption.substr(0, u.letter + 1));
    SetColor(0);
    OutTextXY(left, 200, u.caption.substr(0, u.letter));
    InkBox letter = Ink(1);
    ASSERT_FALSE(letter.Empty());
    const int mid = (letter.x1 + letter.x2) / 2;
    EXPECT_GE(mid, u.underX1) << "letter ink " << letter.x1 << ".." << letter.x2;
    EXPECT_LE(mid, u.underX2) << "letter ink " << letter.x1 << ".." << letter.x2;
    const int overlap = std::min(letter.x2, u.underX2) - std::max(letter.x1, u.underX1) + 1;
    EXPECT_GE(2 * overlap, letter.x2 - letter.x1 + 1)
        << "letter ink " << letter.x1 << ".." << letter.x2;
  }
}

// Centred stroked captions: capitals from about the given y down to just above the underline,
// inside the button face.
TEST_F(FontTest, CentredCapitalsStandBetweenCaptionYAndUnderline) {
  struct Case {
    const char* where;
    int size, y, underline, faceTop, faceBottom;
  } cases[] = {
      {"main-menu button", 1, 57, 71, 52, 73},
      {"game button", 1, 30, 45, 22, 47},
      {"quit dialog answer", 2, 260, 275, 252, 278},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    for (const char* caption : {"HRA", "KONEC", "ULOZ POLE", "HLAVNI MENU", "ANO", "NE"}) {
      SCOPED_TRACE(caption);
      platform::ResetDevice();
      SetTextStyle(ComplexFont, HorizDir, c.size);
      SetTextJustify(CenterText, CenterText);
      SetColor(14);
      OutTextXY(320, c.y, caption);
      InkBox b = Ink();
      EXPECT_GE(b.y1, c.faceTop);
      EXPECT_LE(std::abs(b.y1 - c.y), 1) << "top " << b.y1;
      EXPECT_LT(b.y2, c.underline) << "baseline " << b.y2;
      EXPECT_GE(b.y2, c.underline - 2) << "baseline " << b.y2;
      EXPECT_LE(b.y2, c.faceBottom);
    }
  }
}

// The longest texts of the dialogs stay inside their rounded frames.
TEST_F(FontTest, LongTextsFitTheirWindows) {
  struct Case {
    const char* text;
    int size, y, minX, maxX;
  } cases[] = {
      {"4 ZBYLE ZERVINY, DOST SPATNE, MUSIS PRIDAT...", 2, 210, 21, 619},
      {"5 ZBYL. ZERVINU, HRUZA! KDO TE UCIL MYSLET ?", 2, 210, 21, 619},
      {"Chcete pokracovat v teto hre?", 1, 235, 21, 619},
      {"Velikost pole je prilis velka,", 2, 200, 131, 509},
      {"doslo ke zmene hraciho pole.", 2, 230, 131, 509},
      {"Soubor s timto nazvem jiz existuje.", 2, 280, 44, 596},
      {"Opravdu chcete skoncit?", 2, 220, 66, 574},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::ResetDevice();
    SetTextStyle(ComplexFont, HorizDir, c.size);
    SetTextJustify(CenterText, CenterText);
    OutTextXY(320, c.y, c.text);
    InkBox b = Ink();
    EXPECT_GE(b.x1, c.minX);
    EXPECT_LE(b.x2, c.maxX);
  }
}

// The menu's labels stand left of the arrow buttons that begin at x = 240; only a closing colon
// may reach under the button, which is drawn after them.
TEST_F(FontTest, MenuLabelsEndBeforeTheArrowButtons) {
  struct Case {
    const char* label;
    int x, y;
  } cases[] = {{"VODOROVNE", 120, 60}, {"SVISLE", 168, 93}, {"VELIKOST", 140, 127}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::ResetDevice();
    SetTextStyle(ComplexFont, HorizDir, 1);
    SetTextJustify(LeftText, CenterText);
    OutTextXY(c.x, c.y, c.label);
    InkBox b = Ink();
    EXPECT_GE(b.x1, c.x);
    EXPECT_LT(b.x2, 240);
  }
}

// The solver blots out a progress number with character 219 drawn at the same place.
TEST_F(FontTest, SolidBlockCoversATwoDigitNumber) {
  SetTextStyle(ComplexFont, HorizDir, 1);
  SetTextJustify(LeftText, CenterText);
  for (const char* number : {"88", "99", "10", "47"}) {
    SCOPED_TRACE(number);
    platform::ResetDevice();
    SetTextStyle(ComplexFont, HorizDir, 1);
    SetTextJustify(LeftText, CenterText);
    SetColor(14);
    OutTextXY(60, 230, number);
    ASSERT_FALSE(Ink(14).Empty());
    SetColor(4);
    OutTextXY(60, 230, std::string(1, char(219)));
    EXPECT_TRUE(Ink(14).Empty());
    // It stays within the 25-pixel place of its level, give or take the next digit's margin.
    InkBox block = Ink(4);
    EXPECT_GE(block.x1, 60);
    EXPECT_LE(block.x2, 60 + 25 + 3);
  }
}

// The solver's progress row puts a level every 25 pixels: two-digit numbers must not touch.
TEST_F(FontTest, ProgressNumbersTwentyFivePixelsApartStayApart) {
  for (const char* number : {"88", "20", "19", "44"}) {
    SCOPED_TRACE(number);
    platform::ResetDevice();
    SetTextStyle(ComplexFont, HorizDir, 1);
    SetTextJustify(LeftText, CenterText);
    SetColor(14);
    OutTextXY(60, 230, number);
    const InkBox ink = Ink(14);
    EXPECT_GE(ink.x1, 60);
    EXPECT_LT(ink.x2, 60 + 25 - 1);  // at least one blank column before the next number
  }
}

// Character 219 is a solid block in every font and size; the bitmap font's arrows are arrows.
TEST_F(FontTest, BlockAndArrowGlyphs) {
  struct Case {
    int font, size;
  } cases[] = {
      {DefaultFont, 1}, {DefaultFont, 3}, {TriplexScrFont, 6}, {ComplexFont, 1}, {ComplexFont, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "font " << c.font << " size " << c.size);
    platform::ResetDevice();
    SetTextStyle(c.font, HorizDir, c.size);
    SetTextJustify(LeftText, TopText);
    SetColor(9);
    OutTextXY(100, 100, std::string(1, char(219)));
    InkBox b = Ink();
    ASSERT_FALSE(b.Empty());
    for (int y = b.y1; y <= b.y2; ++y)
      for (int x = b.x1; x <= b.x2; ++x) ASSERT_EQ(GetPixel(x, y), 9) << x << "," << y;
    EXPECT_GE(b.x2 - b.x1 + 1, TextWidth("0") - 1);
    EXPECT_GE(b.y2 - b.y1 + 1, TextHeight("0"));
  }
  // Font 0 at size 2: each 8 x 8 glyph as a 16 x 16 cell; the arrows point where they say.
  auto inkHalves = [](unsigned char ch, bool vertical) {
    platform::ResetDevice();
    SetTextStyle(DefaultFont, HorizDir, 2);
    SetTextJustify(LeftText, TopText);
    SetColor(14);
    OutTextXY(0, 0, std::string(1, char(ch)));
    int first = 0, second = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (GetPixel(x, y)) ((vertical ? y : x) < 8 ? first : second) += 1;
    EXPECT_EQ(Ink().x2 < 16 && Ink().y2 < 16, true) << int(ch);
    return std::pair{first, second};
  };
  // An arrow has its wide head on the side it points to, and a thin shaft on the other.
  auto [upTop, upBottom] = inkHalves(24, true);
  EXPECT_GT(upTop, upBottom);
  auto [downTop, downBottom] = inkHalves(25, true);
  EXPECT_LT(downTop, downBottom);
  auto [rightLeft, rightRight] = inkHalves(26, false);
  EXPECT_LT(rightLeft, rightRight);
  auto [leftLeft, leftRight] = inkHalves(27, false);
  EXPECT_GT(leftLeft, leftRight);
}

// Bitmap text is centred truly on its 8 x 8 cells times the size.
TEST_F(FontTest, BitmapTextPlacement) {
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetTextJustify(LeftText, CenterText);
  SetColor(14);
  OutTextXY(287, 186, std::string(1, char(219)) + char(219));
  InkBox b = Ink();
  EXPECT_EQ(b.x1, 287);
  EXPECT_EQ(b.x2, 318);
  EXPECT_EQ(b.y1, 178);
  EXPECT_EQ(b.y2, 193);
  EXPECT_EQ(TextWidth("+-"), 32);
  EXPECT_EQ(TextHeight("+-"), 16);

  platform::ResetDevice();
  SetTextStyle(DefaultFont, HorizDir, 3);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(550, 455, std::string(2, char(219)));
  b = Ink();
  EXPECT_EQ(b.x1, 526);
  EXPECT_EQ(b.x2, 573);
  EXPECT_EQ(b.y1, 443);
  EXPECT_EQ(b.y2, 466);

  // Size 0 draws like size 1.
  platform::ResetDevice();
  SetTextStyle(DefaultFont, HorizDir, 0);
  SetTextJustify(RightText, BottomText);
  OutTextXY(100, 100, std::string(1, char(219)));
  b = Ink();
  EXPECT_EQ(b.x1, 92);
  EXPECT_EQ(b.x2, 99);
  EXPECT_EQ(b.y1, 92);
  EXPECT_EQ(b.y2, 99);
}

// Characters without a stroke glyph draw nothing and take the room of a space.
TEST_F(FontTest, StrokedTextWithoutGlyphs) {
  SetTextStyle(ComplexFont, HorizDir, 1);
  SetTextJustify(LeftText, CenterText);
  OutTextXY(100, 100, "\x81\xA0\x01");
  EXPECT_TRUE(Ink().Empty());
  EXPECT_EQ(TextWidth("A\x81"
                      "B"),
            TextWidth("A B"));
}

}  // namespace
