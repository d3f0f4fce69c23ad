#include "position.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace solve_cli {

namespace {

std::optional<std::vector<unsigned char>> ReadAll(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(f),
                                   std::istreambuf_iterator<char>()};
  if (f.bad()) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

int Word16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

// The header fields width, height, cell size and knob at `at`, then width * height cells.
bool Board(const std::vector<unsigned char>& b, std::size_t at, const std::string& path,
           std::vector<Byte>& cells, int& w, int& h, std::string& error) {
  if (b.size() < at + 5) {
    error = path + ": file too short";
    return false;
  }
  w = b[at];
  h = b[at + 1];
  if (w < 1 || w > solver::kMaxSide || h < 1 || h > solver::kMaxSide) {
    error = path + ": board size " + std::to_string(w) + "x" + std::to_string(h) +
            " is not within 1..15";
    return false;
  }
  const std::size_t n = static_cast<std::size_t>(w * h);
  if (b.size() != at + 5 + n) {
    error = path + ": file length does not match a " + std::to_string(w) + "x" + std::to_string(h) +
            " board";
    return false;
  }
  cells.assign(b.begin() + static_cast<std::ptrdiff_t>(at + 5), b.end());
  for (Byte c : cells)
    if (c > 2) {
      error = path + ": cell code " + std::to_string(c) + " is not 0, 1 or 2";
      return false;
    }
  return true;
}

}  // namespace

std::optional<solver::WorkingBoard> FromText(const std::string& rows, std::string& error) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = rows.find('/', from);
    lines.push_back(rows.substr(from, slash == std::string::npos ? slash : slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  const std::size_t w = lines.front().size(), h = lines.size();
  if (w < 1 || w > solver::kMaxSide || h > solver::kMaxSide) {
    error = "board text: width and height must be within 1..15";
    return std::nullopt;
  }
  std::vector<Byte> cells;
  for (const std::string& line : lines) {
    if (line.size() != w) {
      error = "board text: rows of different lengths";
      return std::nullopt;
    }
    for (char c : line) {
      if (c == '.')
        cells.push_back(0);
      else if (c == 'o')
        cells.push_back(1);
      else if (c == '_')
        cells.push_back(2);
      else {
        error = std::string("board text: unknown cell '") + c + "' (use '.', 'o' or '_')";
        return std::nullopt;
      }
    }
  }
  return solver::WorkingBoard::FromCells(static_cast<Byte>(w), static_cast<Byte>(h), cells);
}

std::optional<solver::WorkingBoard> FromGameFile(const std::string& path, std::string& error) {
  auto bytes = ReadAll(path, error);
  if (!bytes) return std::nullopt;
  const auto& b = *bytes;
  if (b.size() < 2) {
    error = path + ": file too short";
    return std::nullopt;
  }
  const int n = Word16(b, 0);
  if (n < 0) {
    error = path + ": negative record count";
    return std::nullopt;
  }
  const std::size_t at = 2 + 2 * static_cast<std::size_t>(n);
  std::vector<Byte> cells;
  int w = 0, h = 0;
  if (!Board(b, at, path, cells, w, h, error)) return std::nullopt;
  for (int i = 0; i < n; ++i) {
    const int rec = Word16(b, 2 + 2 * static_cast<std::size_t>(i));
    if (rec < 1 || rec > w * h) {
      error = path + ": move record " + std::to_string(i) + " is not a cell of the board";
      return std::nullopt;
    }
  }
  return solver::WorkingBoard::FromCells(static_cast<Byte>(w), static_cast<Byte>(h), cells);
}

std::optional<solver::WorkingBoard> FromBoardFile(const std::string& path, int x, int y,
                                                  std::string& error) {
  auto bytes = ReadAll(path, error);
  if (!bytes) return std::nullopt;
  std::vector<Byte> cells;
  int w = 0, h = 0;
  if (!Board(*bytes, 0, path, cells, w, h, error)) return std::nullopt;
  for (Byte& c : cells)
    if (c != 0) c = 1;  // the full board: every hole holds a peg
  if (x < 1 || x > w || y < 1 || y > h ||
      cells[static_cast<std::size_t>((y - 1) * w + x - 1)] == 0) {
    error = "hole " + std::to_string(x) + "," + std::to_string(y) + " is not a hole of the board";
    return std::nullopt;
  }
  cells[static_cast<std::size_t>((y - 1) * w + x - 1)] = 2;
  return solver::WorkingBoard::FromCells(static_cast<Byte>(w), static_cast<Byte>(h), cells);
}

}  // namespace solve_cli
