#include "formats/parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<Byte>;

// A 3 x 3 board at the largest cell size with the knob at the right end of its track, and a
// game of the starting hole and one move on it.
const Bytes kBoard = {3, 3, 75, 217, 0, 1, 2, 1, 0, 1, 2, 1, 1, 1};
const Bytes kGame = {3, 0, 5, 0, 4, 0, 6, 0, 3, 3, 75, 217, 0, 1, 2, 1, 0, 1, 2, 1, 1, 1};

// A game file of n records on a full 15 x 15 board: the starting hole `start`, then moves back
// and forth between the first and the third cell of the top row.
Bytes LargestBoardGame(int n, Integer start = 1) {
  Bytes b{static_cast<Byte>(n & 0xFF), static_cast<Byte>(n >> 8)};
  for (int i = 0; i < n; ++i) {
    const auto r = static_cast<Word>(i == 0 ? start : (i % 4 == 1 || i % 4 == 0) ? 1 : 3);
    b.insert(b.end(), {static_cast<Byte>(r & 0xFF), static_cast<Byte>(r >> 8)});
  }
  b.insert(b.end(), {15, 15, 25, 212, 0});
  b.insert(b.end(), 225, 1);
  return b;
}

// A full board file with these header values.
Bytes BoardOf(int w, int h, int cellSize, Integer knob) {
  const auto k = static_cast<Word>(knob);
  Bytes b{static_cast<Byte>(w), static_cast<Byte>(h), static_cast<Byte>(cellSize),
          static_cast<Byte>(k & 0xFF), static_cast<Byte>(k >> 8)};
  b.insert(b.end(), static_cast<std::size_t>(w * h), 1);
  return b;
}

// A game file of these records on a full 3 x 3 board.
Bytes GameOn3x3(const std::vector<Integer>& records) {
  Bytes b{static_cast<Byte>(records.size()), 0};
  for (Integer r : records) {
    const auto u = static_cast<Word>(r);
    b.insert(b.end(), {static_cast<Byte>(u & 0xFF), static_cast<Byte>(u >> 8)});
  }
  const Bytes board = BoardOf(3, 3, 40, 212);
  b.insert(b.end(), board.begin(), board.end());
  return b;
}

struct Case {
  const char* what;
  Bytes file;
  const char* refused;  // part of the reason; nullptr when the file is good
};

void ExpectParsed(const Case& c, bool game) {
  const std::string error = game ? ParseGameFile(c.file).error : ParseBoardFile(c.file).error;
  const bool parsed =
      game ? ParseGameFile(c.file).value.has_value() : ParseBoardFile(c.file).value.has_value();
  EXPECT_EQ(parsed, c.refused == nullptr) << c.what << ": " << error;
  if (c.refused) {
    EXPECT_NE(error.find(c.refused), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ParseFiles, GiveTheFieldsAsStored) {
  const BoardImage board{3, 3, 75, 217, {1, 2, 1, 0, 1, 2, 1, 1, 1}};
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
  const Case cases[] = {
      {"a game as long as the board allows without refills", LargestBoardGame(449, 225), nullptr},
      // "+-" fills the board again during a game and keeps the log, so a game may hold more
      // moves than its board has holes, up to what the signed count gives.
      {"more moves than holes", LargestBoardGame(451), nullptr},
      {"the longest game", LargestBoardGame(32767), nullptr},
      {"count 8001h", {0x01, 0x80, 15, 15, 25, 212, 0}, "record count -32767 is negative"},
      {"count 7FFFh in a short file",
       {0xFF, 0x7F, 1, 0, 3, 3, 75, 212, 0},
       "file too short: 9 bytes, 32767 records and a board header need 65541"},
      {"record 226", LargestBoardGame(1, 226), "record 0 is 226, not a cell of the board (1..225)"},
      {"record 8000h", LargestBoardGame(1, -32768), "record 0 is -32768, not a cell"},
  };
  for (const Case& c : cases) ExpectParsed(c, true);
  // The game reads no more than this much of a file: the longest good game must fit.
  EXPECT_EQ(LargestBoardGame(32767).size(), std::size_t{kMaxGameFileSize});
}

// Sizes, cell sizes and knob positions the game cannot reach itself are refused, in a board
// file and in a game file alike; the editor's own limits and the knob's track ends are good.
TEST(ParseFiles, HeaderValuesWithinTheGamesOwnRanges) {
  const Case cases[] = {
      {"3 x 3", BoardOf(3, 3, 40, 212), nullptr},
      {"15 x 15", BoardOf(15, 15, 40, 212), nullptr},
      {"3 x 15", BoardOf(3, 15, 40, 212), nullptr},
      {"15 x 3", BoardOf(15, 3, 40, 212), nullptr},
      {"1 x 1", BoardOf(1, 1, 40, 212), "board size 1x1 is not within 3..15"},
      {"2 x 2", BoardOf(2, 2, 40, 212), "board size 2x2 is not within 3..15"},
      {"2 x 3", BoardOf(2, 3, 40, 212), "board size 2x3"},
      {"3 x 2", BoardOf(3, 2, 40, 212), "board size 3x2"},
      {"16 x 15", BoardOf(16, 15, 40, 212), "board size 16x15"},
      {"cell size 25", BoardOf(3, 3, 25, 212), nullptr},
      {"cell size 75", BoardOf(3, 3, 75, 212), nullptr},
      {"cell size 24", BoardOf(3, 3, 24, 212), "cell size 24 is not within 25..75"},
      {"cell size 76", BoardOf(3, 3, 76, 212), "cell size 76 is not within 25..75"},
      {"cell size 0", BoardOf(3, 3, 0, 212), "cell size 0 is not"},
      {"cell size 1", BoardOf(3, 3, 1, 212), "cell size 1 is not"},
      {"cell size 200", BoardOf(3, 3, 200, 212), "cell size 200 is not"},
      {"knob 148", BoardOf(3, 3, 40, 148), nullptr},
      {"knob 217", BoardOf(3, 3, 40, 217), nullptr},
      {"knob 147", BoardOf(3, 3, 40, 147), "knob position 147 is not within 148..217"},
      {"knob 218", BoardOf(3, 3, 40, 218), "knob position 218 is not within 148..217"},
      {"knob 0", BoardOf(3, 3, 40, 0), "knob position 0 is not"},
      {"knob -32768", BoardOf(3, 3, 40, -32768), "knob position -32768 is not"},
      {"knob 32767", BoardOf(3, 3, 40, 32767), "knob position 32767 is not"},
      // 34h 81h: the high byte and the sign both count.
      {"knob 8134h", BoardOf(3, 3, 40, -32460), "knob position -32460 is not"},
  };
  for (const Case& c : cases) {
    ExpectParsed(c, false);
    Case game = c;
    game.file.insert(game.file.begin(), {0, 0});  // the same board in a game of no records
    ExpectParsed(game, true);
  }
}

// A game's moves must be jumps over one cell along a row or a column of its board, as the
// move log's readers require; the cells' codes are not looked at.
TEST(ParseFiles, GameMovesAreJumpsAlongARowOrAColumn) {
  const Case cases[] = {
      {"right", GameOn3x3({5, 4, 6}), nullptr},
      {"left", GameOn3x3({5, 6, 4}), nullptr},
      {"down", GameOn3x3({5, 2, 8}), nullptr},
      {"up, then along the bottom row", GameOn3x3({5, 8, 2, 9, 7}), nullptr},
      {"one apart", GameOn3x3({5, 4, 5}), "records 1 and 2, 4 to 5, are not a jump"},
      {"two apart in the index across a row's end", GameOn3x3({1, 3, 5}),
       "records 1 and 2, 3 to 5"},
      {"diagonal", GameOn3x3({5, 1, 9}), "records 1 and 2, 1 to 9"},
      {"nowhere", GameOn3x3({5, 4, 4}), "records 1 and 2, 4 to 4"},
      {"second move bad", GameOn3x3({5, 4, 6, 3, 7}), "records 3 and 4, 3 to 7"},
  };
  for (const Case& c : cases) ExpectParsed(c, true);
}

}  // namespace
