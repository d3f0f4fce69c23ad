// Feeds each input to the save path: a name as the save dialog passes it on, a board, and for
// a game its log. Input layout:
//   byte 0       bit 0 a game (else a board); bit 1 a file "old" of that kind is there already,
//                in the letter case bits 2..3 pick
//   byte 1       the name's length (b % 13), then the name's bytes
//   next 5       width 1 + b % 15, height 1 + b / 15 % 15, cell size, knob (2 bytes)
//   next w x h   the cells, code b % 3
//   game only    moves k (b % cells: 2k + 1 records), the extra redo records (b % 4), then
//                each record 1 + b % cells
// What the dialog does with the name: SouborType tests it; an unusable name (2) creates
// nothing, a usable one is saved with UlozPole or UlozHru, which leaves exactly the one file
// (a new name, or the old file replaced whatever its case) and no temporary file. Loading the
// name again gives what was saved: the board (a saved board holds every cell as 1), its cell
// size and knob, and for a game its position and the records up to it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/formats.h"
#include "formats/parse.h"
#include "harness.h"
#include "movelog/log.h"
#include "shell/globals.h"

using fuzz::Check;

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

struct Saved {
  Byte width, height, cellSize;
  Integer knob, at;
  std::vector<Byte> cells;
  std::vector<Byte> log;
  bool operator==(const Saved&) const = default;
};

Saved Take() {
  const Globals& g = G();
  return {g.PoleSirka,
          g.PoleVyska,
          g.Velikost,
          g.MysCit.x1,
          g.PoziceZaznam,
          g.Pole->cells,
          fuzz::ReadFile(kMoveLogName)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Input input;
  fuzz::Reader in(data, size);
  Globals& g = G();
  const Byte kind = in.Next();
  const bool game = (kind & 1) != 0;
  const std::string ext = game ? "hra" : "pol";
  std::string name(in.Next() % 13, ' ');
  for (char& c : name) c = static_cast<char>(in.Next());

  // A board as the game can have one: its sizes, cell size and knob within the ranges the
  // editor keeps (a file outside them is refused as damaged, which fuzz_files covers).
  constexpr int kSides = kMaxSide - kMinSide + 1;
  const Byte size2 = in.Next();
  g.PoleSirka = static_cast<Byte>(kMinSide + size2 % kSides);
  g.PoleVyska = static_cast<Byte>(kMinSide + size2 / kSides % kSides);
  g.Velikost = static_cast<Byte>(kMinCellSize + in.Next() % (kMaxCellSize - kMinCellSize + 1));
  g.MysCit.x1 = static_cast<Integer>(kMinKnob + in.Next() % (kMaxKnob - kMinKnob + 1));
  g.MysCit.x2 = static_cast<Integer>(g.MysCit.x1 + 20);
  NewPole();
  const int cells = static_cast<int>(g.Pole->cells.size());
  for (Byte& c : g.Pole->cells) c = static_cast<Byte>(in.Next() % 3);
  CreateLog();
  std::vector<Integer> records;
  if (game) {
    // The starting hole, then moves of the jump's shape (two cells along a row or a column
    // on the board), as the game records them; their cells' codes are whatever they are.
    const int moves = in.Next() % cells, history = in.Next() % 4;
    const int w = g.PoleSirka, h = g.PoleVyska;
    std::vector<std::pair<Integer, Integer>> jumps;  // every pair two apart on a line
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto at = [w](int cx, int cy) { return static_cast<Integer>(1 + cy * w + cx); };
        if (x + 2 < w)
          jumps.insert(jumps.end(), {{at(x, y), at(x + 2, y)}, {at(x + 2, y), at(x, y)}});
        if (y + 2 < h)
          jumps.insert(jumps.end(), {{at(x, y), at(x, y + 2)}, {at(x, y + 2), at(x, y)}});
      }
    records.push_back(static_cast<Integer>(1 + in.Next() % cells));
    for (int i = 0; i < moves + (history + 1) / 2; ++i) {
      const auto [from, to] = jumps[(in.Next() | in.Next() << 8) % jumps.size()];
      records.push_back(from);
      records.push_back(to);
    }
    records.resize(static_cast<std::size_t>(2 * moves + 1 + history));
    WriteRecords(records);
    g.PoziceZaznam = static_cast<Integer>(2 * moves + 1);
    g.HraPoprve = false;
    records.resize(static_cast<std::size_t>(g.PoziceZaznam));
  }
  if (kind & 2) {
    const char* const cases[] = {"old.", "OLD.", "Old.", "oLd."};
    fuzz::WriteFile(cases[kind >> 2 & 3] + (kind & 4 ? Upper(ext) : ext),
                    std::vector<Byte>{1, 2, 3});
  }

  const std::vector<std::string> before = fuzz::Listing();
  const std::string full = name + "." + ext;
  const Byte type = SouborType(full);
  Check(fuzz::Listing() == before);
  if (type == 2) return 0;  // the dialog says the name is wrong; nothing was written

  Saved saved = Take();
  Check(game ? UlozHru(name) : UlozPole(name));
  // The one file of that name, and nothing else new.
  std::vector<std::string> after = fuzz::Listing(), added;
  for (const std::string& n : after) {
    bool old = false;
    for (const std::string& b : before) old = old || b == n;
    if (!old) added.push_back(n);
  }
  if (type == 1) {
    Check(added.empty());
  } else {
    Check(added.size() == 1 && Upper(added[0]) == Upper(full));
  }
  Check(after.size() == before.size() + added.size());
  int sameName = 0;
  for (const std::string& n : after) sameName += Upper(n) == Upper(full);
  Check(sameName == 1);
  if (!game) Check(g.AktualniNazevPole == name);

  // Another board and an empty log before the load, so that the load has to bring it back.
  g.PoleSirka = g.PoleVyska = 1;
  NewPole();
  ClearLog();
  g.PoziceZaznam = 0;
  Check(game ? LoadGame(name) : LoadBoard(name));
  if (game) {
    std::vector<Byte> log;
    for (Integer r : records) {
      const auto b = Encode16(r);
      log.insert(log.end(), b.begin(), b.end());
    }
    saved.log = log;  // the records up to the position, without the redo history
    Check(g.AktualniNazevHry == name && !g.ZmenaPole && !g.HraPoprve);
  } else {
    for (Byte& c : saved.cells) c = c == 0 ? 0 : 1;
    saved.log.clear();
    saved.at = 0;
    Check(g.AktualniNazevPole == name && g.ZmenaPole && g.HraPoprve);
  }
  Check(Take() == saved);
  return 0;
}
