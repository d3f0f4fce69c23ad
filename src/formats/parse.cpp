/*
 * Decodes a span of bytes into a board or a game, refusing it at the first rule it breaks, and
 * lays a board out as bytes again. Both readers end in ParseBoardAt, which is told where the board
 * starts: at 0 in a board file, after the records in a game. The game reader takes the board
 * before the records, since checking a record needs the width and height. Each reader fills a
 * local image and hands it out only when every check has passed.
 */
#include "formats/parse.h"

#include <algorithm>
#include <array>
#include <utility>

#include "movelog/log.h"
#include "shell/globals.h"

// The header writes its limits as plain numbers; these stop the build when they drift from the
// game's own constants. The 7 is the two-byte record count plus the five-byte board header.
static_assert(kMaxSide == PoleMax && kMinCellSize == MinRozmer && kMaxCellSize == MaxRozmer);
static_assert(kMaxBoardFileSize == 5 + PoleMax * PoleMax);
static_assert(kMaxGameFileSize == 7 + 2 * 32767 + PoleMax * PoleMax);

namespace {

std::string Size(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

std::string Range(int lo, int hi) {
  return std::to_string(lo) + ".." + std::to_string(hi);
}

// "1 byte", "3 bytes".
std::string Count(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The board that starts at byte `at` and runs to the end of the file; `records` is the
// number of move records before it in a game file, or nothing in a board file.
std::optional<std::string> ParseBoardAt(std::span<const Byte> b, std::size_t at,
                                        std::optional<int> records, BoardImage& out) {
  // The header must be there before its bytes are read. A game of 3 records has its board at 8, so
  // it needs at least 13 bytes.
  if (b.size() < at + 5) {
    const std::string need = records ? Count(*records, "record") + " and a board header need "
                                     : "a board file needs at least ";
    return "file too short: " + Count(b.size(), "byte") + ", " + need + std::to_string(at + 5);
  }
  const Byte w = b[at], h = b[at + 1];
  if (w < kMinSide || w > kMaxSide || h < kMinSide || h > kMaxSide)
    return "board size " + Size(w, h) + " is not within " + Range(kMinSide, kMaxSide);
  // The length must match exactly, so missing and trailing bytes are both refused: a 7x7 board
  // file is 54 bytes. The copy of the cells below relies on this.
  const std::size_t expected = at + 5 + static_cast<std::size_t>(w) * h;
  if (b.size() != expected) {
    const std::string what =
        records ? "a game of " + Count(*records, "record") + " on a " + Size(w, h) + " board"
                : "a " + Size(w, h) + " board";
    return "file length " + std::to_string(b.size()) + " does not match " + what + " (" +
           Count(expected, "byte") + ")";
  }
  out.width = w;
  out.height = h;
  out.cellSize = b[at + 2];
  out.knob = Decode16(&b[at + 3]);
  out.cells.assign(b.begin() + static_cast<std::ptrdiff_t>(at + 5), b.end());
  // The message gives column, then row, both from 1: index 9 on a board 7 wide is 3,2.
  for (std::size_t i = 0; i < out.cells.size(); ++i)
    if (out.cells[i] > 2)
      return "cell code " + std::to_string(out.cells[i]) + " at " + std::to_string(i % w + 1) +
             "," + std::to_string(i / w + 1) + " is not 0, 1 or 2";
  if (out.cellSize < kMinCellSize || out.cellSize > kMaxCellSize)
    return "cell size " + std::to_string(out.cellSize) + " is not within " +
           Range(kMinCellSize, kMaxCellSize);
  if (out.knob < kMinKnob || out.knob > kMaxKnob)
    return "knob position " + std::to_string(out.knob) + " is not within " +
           Range(kMinKnob, kMaxKnob);
  return std::nullopt;
}

template <class T>
Parsed<T> Refused(std::string error) {
  return {std::nullopt, std::move(error)};
}

}  // namespace

Parsed<BoardImage> ParseBoardFile(std::span<const Byte> bytes) {
  BoardImage img;
  if (auto error = ParseBoardAt(bytes, 0, std::nullopt, img)) return Refused<BoardImage>(*error);
  return {std::move(img), {}};
}

Parsed<GameImage> ParseGameFile(std::span<const Byte> bytes) {
  if (bytes.size() < 2)
    return Refused<GameImage>("file too short: " + Count(bytes.size(), "byte") +
                              ", a game file needs at least 7");
  const Integer n = Decode16(&bytes[0]);
  // Tested before the count becomes a size_t, where a negative number would turn into a huge
  // offset.
  if (n < 0) return Refused<GameImage>("record count " + std::to_string(n) + " is negative");
  if (n != 0 && n % 2 == 0)
    return Refused<GameImage>("record count " + std::to_string(n) + " is neither 0 nor odd");
  GameImage game;
  const std::size_t boardAt = 2 + 2 * static_cast<std::size_t>(n);
  // Success here also proves that all n records lie inside the span, so the loop below can decode
  // them without a length check.
  if (auto error = ParseBoardAt(bytes, boardAt, n, game.board)) return Refused<GameImage>(*error);
  const int w = game.board.width, h = game.board.height, cells = w * h;
  for (int i = 0; i < n; ++i) {
    const Integer r = Decode16(&bytes[2 + 2 * static_cast<std::size_t>(i)]);
    if (!IsCellRecord(r, w, h))
      return Refused<GameImage>("record " + std::to_string(i) + " is " + std::to_string(r) +
                                ", not a cell of the board (1.." + std::to_string(cells) + ")");
    game.records.push_back(r);
  }
  // Records 2k - 1 and 2k are the source and the target of move k.
  for (int i = 1; i + 1 < n; i += 2) {
    // Five records give the pairs 1,2 and 3,4; a count of 0 or 1 gives none. Only the geometry is
    // tested, not whether the cells allow the jump.
    const Integer from = game.records[static_cast<std::size_t>(i)];
    const Integer to = game.records[static_cast<std::size_t>(i) + 1];
    if (!IsMoveRecord(from, to, w, h))
      return Refused<GameImage>("records " + std::to_string(i) + " and " + std::to_string(i + 1) +
                                ", " + std::to_string(from) + " to " + std::to_string(to) +
                                ", are not a jump over one cell along a row or a column");
  }
  return {std::move(game), {}};
}

// Nothing is checked here: the caller must supply width x height cells, or ParseBoardFile will
// refuse the result.
std::vector<Byte> BoardFileBytes(const BoardImage& img) {
  const std::array<Byte, 2> knob = Encode16(img.knob);
  std::vector<Byte> b(5 + img.cells.size());
  b[0] = img.width;
  b[1] = img.height;
  b[2] = img.cellSize;
  b[3] = knob[0];
  b[4] = knob[1];
  std::copy(img.cells.begin(), img.cells.end(), b.begin() + 5);
  return b;
}
