// Board files (.pol) and game files (.hra) as bytes: every check a reader makes, and the
// bytes a board takes in a file. Nothing here opens a file or touches the program state, so
// the game's loads, the command-line solver and the fuzz target share one reader.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

// A board as a file holds it.
struct BoardImage {
  Byte width = 0, height = 0, cellSize = 0;
  Integer knob = 0;         // the sensitivity knob's left edge
  std::vector<Byte> cells;  // width x height codes, row by row from the top
  bool operator==(const BoardImage&) const = default;
};

// A game as a file holds it: the move log's records up to the position, and that position.
struct GameImage {
  std::vector<Integer> records;
  BoardImage board;
  bool operator==(const GameImage&) const = default;
};

// The values a file may hold are those the game itself can reach: the editor keeps the width
// and the height in 3..15 and the cell size in 25..75, and the sensitivity knob's left edge on
// its track (148..237, the knob 20 pixels wide). Anything else would draw the board over the
// menu or not at all, or leave the mouse frozen or racing.
constexpr int kMinSide = 3, kMaxSide = 15;
constexpr int kMinCellSize = 25, kMaxCellSize = 75;
constexpr int kMinKnob = 148, kMaxKnob = 217;

// The largest well-formed files: a 15 x 15 board, and a game of the most records a signed
// 16-bit count can give on it. A game may hold more moves than its board has holes: the
// editor's "+-" fills the board again during a game and keeps the move log.
constexpr int kMaxBoardFileSize = 5 + 15 * 15;
constexpr int kMaxGameFileSize = 7 + 2 * 32767 + 15 * 15;

// What a file holds, or, when it is refused, one line in English saying why.
template <class T>
struct Parsed {
  std::optional<T> value;
  std::string error;
};

// A board file: width and height within kMinSide..kMaxSide, exactly width x height cells
// after the 5-byte header, every code 0, 1 or 2, the cell size and the knob within their
// ranges above.
Parsed<BoardImage> ParseBoardFile(std::span<const Byte> bytes);
// A game file: a record count N that is 0 or odd (not limited by the board: see above),
// N records that fit the board as the move log's records must (a starting hole, then moves;
// movelog/log.h), then a board as in a board file that runs exactly to the end of the file.
Parsed<GameImage> ParseGameFile(std::span<const Byte> bytes);

// The bytes of a board file holding img.
std::vector<Byte> BoardFileBytes(const BoardImage& img);
