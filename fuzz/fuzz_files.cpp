// Feeds each input to the board and game parsers and to the game's loads as a .pol and a .hra
// file. The load must agree with the parser: a file that is refused (with a one-line reason)
// leaves the state as it was; one that is accepted loads exactly what the parser read, gives a
// consistent board and log, and a board reads back from its own bytes. Nothing is drawn: the
// loads touch the program state only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "formats/parse.h"
#include "harness.h"
#include "movelog/log.h"
#include "shell/globals.h"

using fuzz::Check;

namespace {

std::vector<unsigned char> LogBytes() {
  return fuzz::ReadFile(kMoveLogName);
}

struct State {
  Byte width, height, cellSize;
  Integer knob, position;
  bool notStarted, boardChanged;
  std::string boardName, gameName;
  std::vector<Byte> cells;
  std::vector<unsigned char> log;
  bool operator==(const State&) const = default;
};

State Take() {
  const Globals& g = G();
  return {g.PoleSirka,        g.PoleVyska,   g.Velikost,  g.MysCit.x1,
          g.PoziceZaznam,     g.HraPoprve,   g.ZmenaPole, g.AktualniNazevPole,
          g.AktualniNazevHry, g.Pole->cells, LogBytes()};
}

// A game in progress on a 3 x 3 board, so that a refused file has something to keep.
void Start() {
  Globals& g = G();
  g.PoleSirka = 3;
  g.PoleVyska = 3;
  g.Velikost = 40;
  g.MysCit.x1 = 200;
  NewPole();
  for (int i = 1; i <= 9; ++i) (*g.Pole)[i] = 1;
  CreateLog();
  (*g.Pole)[5] = 2;
  RecordStart(5);
  g.HraPoprve = false;
}

// The error of a refused file is one line.
template <class T>
void CheckRefusal(const Parsed<T>& parsed) {
  Check(!parsed.value && !parsed.error.empty() && parsed.error.find('\n') == std::string::npos);
}

// The loaded state is the board the parser read, and the log holds the game's records.
void CheckLoaded(const BoardImage& board, const std::vector<Integer>& records) {
  const Globals& g = G();
  const int cells = g.PoleSirka * g.PoleVyska;
  Check(g.PoleSirka >= 1 && g.PoleSirka <= 15 && g.PoleVyska >= 1 && g.PoleVyska <= 15);
  Check(g.Pole != nullptr && static_cast<int>(g.Pole->cells.size()) == cells);
  for (Byte c : g.Pole->cells) Check(c <= 2);
  Check(g.PoleSirka == board.width && g.PoleVyska == board.height && g.Velikost == board.cellSize &&
        g.MysCit.x1 == board.knob && g.Pole->cells == board.cells);
  Check(g.MysCit.x2 == static_cast<Integer>(g.MysCit.x1 + 20));
  Check(ParseBoardFile(BoardFileBytes(board)).value == board);
  const std::vector<unsigned char> log = LogBytes();
  Check(static_cast<int>(log.size()) == 2 * g.PoziceZaznam);
  Check(g.PoziceZaznam == static_cast<Integer>(records.size()));
  for (std::size_t i = 0; i + 1 < log.size(); i += 2) {
    const int r = static_cast<Integer>(log[i] | (log[i + 1] << 8));
    Check(r >= 1 && r <= cells && r == records[i / 2]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const Byte> bytes(data, size);
  for (bool game : {false, true}) {
    const fuzz::Input input;
    Start();
    fuzz::WriteFile(game ? "FUZZ.HRA" : "FUZZ.POL", bytes);
    const State before = Take();
    const bool loaded = game ? LoadGame("FUZZ") : LoadBoard("FUZZ");
    if (game) {
      const Parsed<GameImage> parsed = ParseGameFile(bytes);
      Check(loaded == parsed.value.has_value());
      if (parsed.value)
        CheckLoaded(parsed.value->board, parsed.value->records);
      else
        CheckRefusal(parsed);
    } else {
      const Parsed<BoardImage> parsed = ParseBoardFile(bytes);
      Check(loaded == parsed.value.has_value());
      if (parsed.value)
        CheckLoaded(*parsed.value, {});
      else
        CheckRefusal(parsed);
    }
    if (!loaded) Check(Take() == before);
  }
  return 0;
}
