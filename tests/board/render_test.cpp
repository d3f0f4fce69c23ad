#include "board/render.h"

#include <vector>

#include "menu/menu.h"
#include "platform/mouse.h"
#include "shell/mouse.h"
#include "support/fixture.h"

namespace {

std::vector<std::uint8_t> Screen() {
  return {platform::Framebuffer(), platform::Framebuffer() + kScreenW * kScreenH};
}

class BoardRender : public HeadlessTest {
 protected:
  void Board(Byte w, Byte h, std::vector<Byte> cells, Byte velikost = 40) {
    G().PoleSirka = w;
    G().PoleVyska = h;
    G().Velikost = velikost;
    NewPole();
    G().Pole->cells = std::move(cells);
  }
  // Paints the whole screen in one colour, so untouched pixels can be told apart.
  static void Background(Word colour) {
    SetFillStyle(SolidFill, colour);
    Bar(0, 0, kScreenW - 1, kScreenH - 1);
  }
  // The pixels of a peg sprite whose top left is (sx, sy) that fix its place: the first
  // and last outline pixels of the top row, the body below them, the band of row 8, and the
  // untouched pixels beside them (face colour).
  void ExpectPegAt(int sx, int sy, int face) {
    EXPECT_EQ(Px(sx + 4, sy), 0) << sx << "," << sy;
    EXPECT_EQ(Px(sx + 11, sy), 0);
    EXPECT_EQ(Px(sx + 3, sy), face);
    EXPECT_EQ(Px(sx + 12, sy), face);
    EXPECT_EQ(Px(sx + 4, sy - 1), face);
    EXPECT_EQ(Px(sx + 5, sy + 1), 15);
    EXPECT_EQ(Px(sx + 3, sy + 7), 15);
    EXPECT_EQ(Px(sx + 4, sy + 7), 0);
    EXPECT_EQ(Px(sx + 1, sy + 7), face);
    EXPECT_EQ(Px(sx + 4, sy + 15), 0);
    EXPECT_EQ(Px(sx + 4, sy + 16), face);
  }
  void ExpectHoleAt(int sx, int sy, int face) {
    EXPECT_EQ(Px(sx + 4, sy), 0) << sx << "," << sy;
    EXPECT_EQ(Px(sx + 3, sy), face);
    EXPECT_EQ(Px(sx + 4, sy - 1), face);
    EXPECT_EQ(Px(sx + 2, sy + 2), 0);
    EXPECT_EQ(Px(sx + 1, sy + 2), face);
    EXPECT_EQ(Px(sx + 8, sy + 4), 0);  // a hole has no bright body
    EXPECT_EQ(Px(sx + 11, sy + 7), 0);
    EXPECT_EQ(Px(sx + 4, sy + 8), face);
  }
};

TEST_F(BoardRender, PegSitsInTheMiddleOfItsCell) {
  struct Case {
    int size, sx, sy;
  };
  for (const Case c : {Case{25, 354, 334}, Case{26, 355, 335}, Case{75, 379, 359}}) {
    ClearDevice();
    Ctverec(1, 350, 330, static_cast<Integer>(c.size), 3);
    ExpectPegAt(c.sx, c.sy, 3);
  }
}

TEST_F(BoardRender, HoleSitsFourPixelsLowerThanAPeg) {
  Ctverec(2, 100, 100, 40, 3);
  ExpectHoleAt(112, 116, 3);
  Ctverec(7, 200, 100, 25, 8);  // any code but 1 is a hole
  ExpectHoleAt(204, 108, 8);
}

TEST_F(BoardRender, CellStaysInItsSquareWithLightAndShadowEdges) {
  Background(5);
  const int x = 100, y = 50, size = 40;
  Ctverec(1, x, y, size, 3);
  // Light edge (thick, centred on x+1 and y+1), shadow edge (centred on the far side - 1).
  EXPECT_EQ(Px(x, y + 20), 11);
  EXPECT_EQ(Px(x + 20, y), 11);
  EXPECT_EQ(Px(x + size, y + 20), 1);
  EXPECT_EQ(Px(x + 20, y + size), 1);
  EXPECT_EQ(Px(x + 3, y + 3), 3);
  for (int i = x - 1; i <= x + size + 1; ++i) {
    EXPECT_EQ(Px(i, y - 1), 5) << i;
    EXPECT_EQ(Px(i, y + size + 1), 5) << i;
  }
  for (int j = y - 1; j <= y + size + 1; ++j) {
    EXPECT_EQ(Px(x - 1, j), 5) << j;
    EXPECT_EQ(Px(x + size + 1, j), 5) << j;
  }
}

TEST_F(BoardRender, CellLeavesColourThreeThickLinesAndItsFill) {
  Ctverec(2, 10, 10, 30, 8);
  EXPECT_EQ(GetColor(), 3);
  Bar(300, 300, 310, 310);
  EXPECT_EQ(Px(305, 305), 8);
  Line(300, 400, 350, 400);
  EXPECT_EQ(Px(320, 399), 3);
  EXPECT_EQ(Px(320, 401), 3);
}

TEST_F(BoardRender, PlayCellsFollowThePitchOfVelikostPlusOne) {
  Board(3, 3, std::vector<Byte>(9, 1));
  PutCtverec(2, 3, 1, 3);
  // Column 2, row 3 at Velikost 40 starts at (51, 92); its peg at (63, 104).
  EXPECT_EQ(Px(51, 100), 11);
  EXPECT_EQ(Px(50, 100), 0);
  EXPECT_EQ(Px(91, 100), 1);
  EXPECT_EQ(Px(92, 100), 0);
  ExpectPegAt(63, 104, 3);
  PutCtverec(1, 1, 2, 8);  // a marked empty hole
  EXPECT_EQ(Px(20, 20), 8);
  ExpectHoleAt(22, 26, 8);
}

TEST_F(BoardRender, PutCtverecOfTypeZeroLeavesEverythingAlone) {
  Board(3, 3, std::vector<Byte>(9, 1));
  NakresliSachovnici(G().Pole, true);
  SetColor(9);
  const auto before = Screen();
  const auto generation = platform::FrameGeneration();
  const int level = platform::Pointer().level;
  PutCtverec(2, 2, 0, 8);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(platform::FrameGeneration(), generation);
  EXPECT_EQ(platform::Pointer().level, level);
  EXPECT_EQ(GetColor(), 9);
}

TEST_F(BoardRender, WholeBoardShowsHolesOnlyWhenAskedTo) {
  // Row 1: peg, empty hole, no hole.
  Board(3, 1, {1, 2, 0});
  ZobrazKurzor();
  Background(6);
  NakresliSachovnici(G().Pole, true);
  EXPECT_EQ(platform::Pointer().level, 0);
  ExpectPegAt(10 + 12, 10 + 12, 3);
  ExpectHoleAt(51 + 12, 10 + 16, 3);
  EXPECT_EQ(Px(92 + 20, 10 + 20), 6);  // nothing drawn for code 0

  Background(6);
  NakresliSachovnici(G().Pole, false);
  ExpectPegAt(22, 22, 3);
  ExpectPegAt(63, 22, 3);  // the starting position: every hole has its peg
  EXPECT_EQ(Px(112, 30), 6);
}

TEST_F(BoardRender, PreviewPitchFitsTheLongerSide) {
  struct Case {
    Byte w, h, pitch;
    Integer vx, vy;
  };
  for (const Case c : {Case{7, 7, 28, 196, 196}, Case{15, 3, 13, 195, 39}, Case{3, 3, 66, 198, 198},
                       Case{3, 15, 13, 39, 195}}) {
    Board(c.w, c.h, std::vector<Byte>(c.w * c.h, 1));
    Background(6);
    NakresliPole();
    EXPECT_EQ(MS().Dilek, c.pitch);
    EXPECT_EQ(MS().ViewSizeX, c.vx);
    EXPECT_EQ(MS().ViewSizeY, c.vy);
    // Outline, one grid line, a cell's face, the cleared margin and beyond it.
    EXPECT_EQ(Px(120 + c.vx, 221), 1) << int(c.w) << "x" << int(c.h);
    EXPECT_EQ(Px(121, 220 + c.vy), 1);
    EXPECT_EQ(Px(120 + c.pitch, 222), 1);
    EXPECT_EQ(Px(121 + c.pitch / 2, 221 + c.pitch / 2), 3);
    EXPECT_EQ(Px(118, 421), 3);
    EXPECT_EQ(Px(321, 218), 3);
    EXPECT_EQ(Px(117, 300), 6);
    EXPECT_EQ(Px(322, 300), 6);
  }
}

TEST_F(BoardRender, PreviewBlacksOutCellsOutsideTheShape) {
  // 3 x 2: a hole missing in column 3 of row 1; an empty hole looks like a peg.
  Board(3, 2, {1, 2, 0, 1, 1, 1});
  NakresliPole();
  const int d = MS().Dilek;  // 66
  EXPECT_EQ(Px(120 + 2 * d + 1, 221), 0);
  EXPECT_EQ(Px(120 + 3 * d - 1, 220 + d - 1), 0);
  EXPECT_EQ(Px(120 + 2 * d, 221), 1);  // the grid line between stays
  EXPECT_EQ(Px(120 + 3 * d, 221), 1);  // and the outline
  EXPECT_EQ(Px(120 + d + 5, 225), 3);
  EXPECT_EQ(Px(120 + 2 * d + 5, 220 + d + 5), 3);
}

TEST_F(BoardRender, PreviewOutlineTakesTheLineStyleItFinds) {
  Board(7, 7, std::vector<Byte>(49, 1));
  SetLineStyle(SolidLn, 0, ThickWidth);
  NakresliPole();
  EXPECT_EQ(Px(119, 300), 1);  // thick: one pixel outside the outline's line
  EXPECT_EQ(Px(121, 300), 1);
  // The grid is thin, and the next redraw's outline inherits that.
  NakresliPole();
  EXPECT_EQ(Px(119, 300), 3);
  EXPECT_EQ(Px(120, 300), 1);
  EXPECT_EQ(Px(121, 300), 3);
  EXPECT_EQ(Px(120 + 28 - 1, 300), 3);  // grid lines are one pixel wide
  EXPECT_EQ(Px(120 + 28 + 1, 300), 3);
}

}  // namespace
