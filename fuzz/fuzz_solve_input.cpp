// Feeds each input to the start positions of the command-line solver, in process: byte 0
// picks the input kind (b % 3), the rest is
//   0  the --text rows, as typed
//   1  a game file (FILE.hra)
//   2  the hole (--hole X,Y: bytes 1 and 2 as signed numbers) and a board file (FILE.pol)
// A position is accepted exactly when the game's own reader accepts the file (and the hole is
// a hole of the board); it is then the file's board, with nothing outside it and its pegs
// counted. A refusal is one line.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/parse.h"
#include "harness.h"
#include "position.h"
#include "solver/search.h"

using fuzz::Check;

namespace {

void CheckRefusal(const std::optional<solver::WorkingBoard>& got, const std::string& error) {
  Check(!got && !error.empty() && error.find('\n') == std::string::npos);
}

// The working board holds exactly these cells, row by row, and counts their pegs.
void CheckBoard(const solver::WorkingBoard& b, int w, int h, const std::vector<Byte>& cells) {
  Check(b.PoleSirka == w && b.PoleVyska == h);
  Word pegs = 0;
  for (int y = 0; y <= solver::kMaxSide; ++y)
    for (int x = 0; x <= solver::kMaxSide; ++x) {
      const bool inside = x >= 1 && x <= w && y >= 1 && y <= h;
      const Byte want = inside ? cells[static_cast<std::size_t>((y - 1) * w + x - 1)] : 0;
      Check(b.At(x, y) == want);
      if (want == 1) ++pegs;
    }
  Check(b.PocetZervin == pegs);
}

void Text(std::span<const Byte> rest) {
  const std::string rows(rest.begin(), rest.end());
  std::string error;
  const auto got = solve_cli::FromText(rows, error);
  // What the text means: rows split at "/", all of one length within 1..15.
  std::vector<std::string> lines(1);
  for (char c : rows) {
    if (c == '/')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  bool valid = lines.size() <= 15 && !lines[0].empty() && lines[0].size() <= 15;
  std::vector<Byte> cells;
  for (const std::string& line : lines) {
    valid = valid && line.size() == lines[0].size();
    for (char c : line) {
      valid = valid && (c == '.' || c == 'o' || c == '_');
      cells.push_back(c == 'o' ? 1 : c == '_' ? 2 : 0);
    }
  }
  if (!valid) return CheckRefusal(got, error);
  Check(got.has_value());
  CheckBoard(*got, static_cast<int>(lines[0].size()), static_cast<int>(lines.size()), cells);
}

void GameFile(std::span<const Byte> rest) {
  fuzz::WriteFile("IN.HRA", rest);
  std::string error;
  const auto got = solve_cli::FromGameFile("IN.HRA", error);
  const Parsed<GameImage> parsed = ParseGameFile(rest);
  if (!parsed.value) return CheckRefusal(got, error);
  Check(got.has_value());
  const BoardImage& img = parsed.value->board;
  CheckBoard(*got, img.width, img.height, img.cells);
}

void BoardFile(fuzz::Reader& in) {
  const int x = static_cast<std::int8_t>(in.Next()), y = static_cast<std::int8_t>(in.Next());
  fuzz::WriteFile("IN.POL", in.Rest());
  std::string error;
  const auto got = solve_cli::FromBoardFile("IN.POL", x, y, error);
  std::optional<BoardImage> img = ParseBoardFile(in.Rest()).value;
  const auto at = [&](int cx, int cy) -> Byte& {
    return img->cells[static_cast<std::size_t>((cy - 1) * img->width + cx - 1)];
  };
  if (!img || x < 1 || x > img->width || y < 1 || y > img->height || at(x, y) == 0)
    return CheckRefusal(got, error);
  Check(got.has_value());
  for (Byte& c : img->cells)
    if (c != 0) c = 1;
  at(x, y) = 2;
  CheckBoard(*got, img->width, img->height, img->cells);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Input input;
  fuzz::Reader in(data, size);
  switch (in.Next() % 3) {
    case 0:
      Text(in.Rest());
      break;
    case 1:
      GameFile(in.Rest());
      break;
    default:
      BoardFile(in);
      break;
  }
  return 0;
}
