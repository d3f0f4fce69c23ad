/*
 * Checks how 1-based cell indices map to column and row on boards of several shapes, and how cell
 * codes read back as inside or outside the shape. The functions under test take no size argument,
 * so a test sets the global board through Size before it calls them.
 */
#include "board/board.h"

#include "support/fixture.h"

namespace {

class BoardModel : public HeadlessTest {
 protected:
  void Size(Byte w, Byte h) {
    G().PoleSirka = w;
    G().PoleVyska = h;
    NewPole();
  }
};

TEST_F(BoardModel, IndicesAndCoordinatesAreInverse) {
  struct Case {
    Byte w, h;
    Integer index;
    int x, y;
  };
  // The last column is where index mod width is 0 and Zero must give the width.
  const Case cases[] = {{3, 3, 1, 1, 1},  {3, 3, 3, 3, 1},       {3, 3, 4, 1, 2},
                        {3, 3, 9, 3, 3},  {15, 15, 225, 15, 15}, {15, 3, 16, 1, 2},
                        {7, 7, 25, 4, 4}, {4, 9, 36, 4, 9}};
  for (const Case& c : cases) {
    Size(c.w, c.h);
    // Cells are numbered row by row, index = (y - 1) * w + x: on 15 x 3, index 16 is (1, 2).
    int x = 0, y = 0;
    CoordsOf(c.index, x, y);
    EXPECT_EQ(x, c.x) << int(c.w) << "x" << int(c.h) << " index " << c.index;
    EXPECT_EQ(y, c.y) << int(c.w) << "x" << int(c.h) << " index " << c.index;
    EXPECT_EQ(IndexOf(c.x, c.y), c.index);
  }
  Size(15, 15);
  EXPECT_EQ(G().Pole->cells.size(), 225u);
}

TEST_F(BoardModel, ZeroTurnsARemainderIntoAColumn) {
  Size(7, 5);
  EXPECT_EQ(Zero(0), 7);
  EXPECT_EQ(Zero(1), 1);
  EXPECT_EQ(Zero(6), 6);
}

TEST_F(BoardModel, PolexyTakesTheRowFirstAndCountsPegsAndHoles) {
  Size(4, 2);
  Cell(2, 1) = 1;  // a peg
  Cell(4, 2) = 2;  // an empty hole
  // Cell takes the column first, so Cell(2, 1) is read back as Polexy(1, 2).
  EXPECT_EQ(Polexy(1, 2), 1);
  EXPECT_EQ(Polexy(2, 4), 1);
  EXPECT_EQ(Polexy(2, 1), 0);  // row 2, column 1: outside the shape
  EXPECT_EQ(Polexy(1, 4), 0);
}

}  // namespace
