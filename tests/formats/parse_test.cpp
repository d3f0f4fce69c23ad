#include "formats/parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<Byte>;

// A 3 x 2 board at cell size 75 with the knob at -32460 (34h 81h: the high byte and the sign
// both count), and a game of the starting hole and one move on it.
const Bytes kBoard = {3, 2, 75, 0x34, 0x81, 1, 2, 1, 0, 1, 2};
const Bytes kGame = {3, 0, 5, 0, 4, 0, 6, 0, 3, 2, 75, 0x34, 0x81, 1, 2, 1, 0, 1, 2};

// A game file of n records, each record `record`, on a full 15 x 15 board.
Bytes LargestBoardGame(int n, Integer record = 1) {
  Bytes b{static_cast<Byte>(n & 0xFF), static_cast<Byte>(n >> 8)};
  const auto r = static_cast<Word>(record);
  for (int i = 0; i < n; ++i)
    b.insert(b.end(), {static_cast<Byte>(r & 0xFF), static_cast<Byte>(r >> 8)});
  b.insert(b.end(), {15, 15, 25, 0, 0});
  b.insert(b.end(), 225, 1);
  return b;
}

TEST(ParseFiles, GiveTheFieldsAsStored) {
  const BoardImage board{3, 2, 75, -32460, {1, 2, 1, 0, 1, 2}};
  const Parsed<BoardImage> pol = ParseBoardFile(kBoard);
  ASSERT_TRUE(pol.value) << pol.error;
  EXPECT_EQ(*pol.value, board);
  EXPECT_TRUE(pol.error.empty());
  EXPECT_EQ(BoardFileBytes(board), kBoard);

  const Parsed<GameImage> hra = ParseGameFile(kGame);
  ASSERT_TRUE(hra.value) << hra.error;
  EXPECT_EQ(hra.value->records, (std::vector<Integer>{5, 4, 6}));
  EXPECT_EQ(hra.value->board, board);
}

// The bounds of the record count and of a record, on the largest board.
TEST(ParseFiles, GameRecordCountAndRecordsAtTheirBounds) {
  struct Case {
    const char* what;
    Bytes file;
    const char* refused;  // part of the reason; nullptr when the file is good
  } cases[] = {
      {"longest game", LargestBoardGame(449, 225), nullptr},
      {"one record too many", LargestBoardGame(451), "record count 451 does not fit a 15x15 board"},
      {"count 8001h", {0x01, 0x80, 15, 15, 25, 0, 0}, "record count -32767 is negative"},
      {"count 7FFFh in a short file",
       {0xFF, 0x7F, 1, 0, 3, 2, 75, 0, 0},
       "file too short: 9 bytes, 32767 records and a board header need 65541"},
      {"record 226", LargestBoardGame(1, 226), "record 0 is 226, not a cell of the board (1..225)"},
      {"record 8000h", LargestBoardGame(1, -32768), "record 0 is -32768, not a cell"},
  };
  for (const Case& c : cases) {
    const Parsed<GameImage> p = ParseGameFile(c.file);
    EXPECT_EQ(p.value.has_value(), c.refused == nullptr) << c.what;
    if (c.refused) {
      EXPECT_NE(p.error.find(c.refused), std::string::npos) << c.what << ": " << p.error;
    }
  }
  // The game reads no more than this much of a file: the longest good game must fit.
  EXPECT_EQ(LargestBoardGame(449).size(), std::size_t{kMaxGameFileSize});
}

}  // namespace
