// Feeds each input to the move log's readers as the content of "zaznam.dat": undo, redo, redo
// all, restart and the replay screen with its move overview, in an order the input chooses,
// on a position the input sets up. Input layout:
//   byte 0       board size: width 1 + b % 15, height 1 + b / 15 % 15 (cell size 25)
//   byte 1       the position in the log (records, at most the log's length)
//   byte 2       redo steps allowed (Hladina); bit 7 blocks redo (NesmisDopredu)
//   byte 3       how many operations follow (0..15)
//   next bytes   one operation each: low 3 bits 0 undo, 1 redo, 2 redo all, 3 restart,
//                4..7 the replay (bit 3: ask for the overview before each move, bit 4:
//                leave after the first move)
//   next w x h   the cells, code b % 3
//   the rest     the log's bytes
// A short log read ends the program with run-time error 100, as the log's failures do; any
// other end is a fault. Between operations the board keeps its size and codes 0..2, the
// position stays within the log, only a restart writes the log, and the replay changes
// neither the board, nor the log, nor the position.
#include <cstdint>
#include <vector>

#include "harness.h"
#include "movelog/log.h"
#include "platform/halt.h"
#include "platform/machine.h"
#include "replay/replay.h"
#include "shell/globals.h"
#include "shell/menu_state.h"

using fuzz::Check;

namespace {

struct Position {
  std::vector<Byte> cells;
  Integer at;
  std::vector<Byte> log;
  bool operator==(const Position&) const = default;
};

Position Take() {
  const Globals& g = G();
  return {g.Pole->cells, g.PoziceZaznam, fuzz::ReadFile(kMoveLogName)};
}

void CheckConsistent(std::size_t cells) {
  const Globals& g = G();
  Check(g.Pole != nullptr && g.Pole->cells.size() == cells);
  for (Byte c : g.Pole->cells) Check(c <= 2);
  Check(g.PoziceZaznam >= 0 && g.PoziceZaznam <= LogLength());
  Check(g.Hladina >= 0);
}

// The replay, answering every move with the overview (when asked) and "P", or leaving with
// Esc after the first move; the end of the log is acknowledged with Enter. A replay still
// waiting when the keys run out is ended there by the headless machine.
void Replay(Byte op) {
  const int moves = LogLength() / 2 + 1;
  platform::Script s;
  for (int m = 0; m < moves; ++m) {
    if (op & 8) s.Key('V');
    s.Key(m == 1 && (op & 16) ? static_cast<char>(27) : 'P');
  }
  s.Key(13);
  // A few polls more: the screen polls once more after the last key before it returns.
  for (int i = 0; i < 8; ++i) s.Call([] {});
  const Position before = Take();
  const bool ended = platform::RunHeadless(s, [] { PrehrajHru(); });
  Check(Take() == before);
  // The working board is given back when the replay ends. A replay that the script stops
  // keeps it, which the game itself never leaves behind (its replay always runs to an end):
  // it is dropped, so that the next operation starts from a state the game can be in.
  if (ended) Check(MS().PoleII.empty());
  MS().PoleII.clear();
}

void Run(fuzz::Reader& in) {
  Globals& g = G();
  const Byte size = in.Next();
  g.PoleSirka = static_cast<Byte>(1 + size % 15);
  g.PoleVyska = static_cast<Byte>(1 + size / 15 % 15);
  g.Velikost = 25;
  g.MysCit.x1 = 200;
  g.MysCit.x2 = 220;
  const Byte at = in.Next();
  const Byte redo = in.Next();
  std::vector<Byte> ops(in.Next() % 16);
  for (Byte& op : ops) op = in.Next();
  NewPole();
  const std::size_t cells = g.Pole->cells.size();
  for (Byte& c : g.Pole->cells) c = static_cast<Byte>(in.Next() % 3);
  // The log is open, as the main menu keeps it, and holds the input's bytes.
  CreateLog();
  fuzz::WriteFile(kMoveLogName, in.Rest());
  g.PoziceZaznam = static_cast<Integer>(at % (LogLength() + 1));
  g.HraPoprve = g.PoziceZaznam == 0;
  g.Hladina = redo & 0x7F;
  g.NesmisDopredu = (redo & 0x80) != 0;
  CheckConsistent(cells);

  for (const Byte op : ops) {
    const std::vector<Byte> log = fuzz::ReadFile(kMoveLogName);
    switch (op & 7) {
      case 0:
        OTahZpet();
        break;
      case 1:
        OTahDopredu();
        break;
      case 2:
        JedDoKonce();
        break;
      case 3:
        VsechnoZpet();
        Check(LogLength() == 0 && g.PoziceZaznam == 0 && g.HraPoprve);
        for (Byte c : g.Pole->cells) Check(c != 2);
        break;
      default:
        Replay(op);
        break;
    }
    CheckConsistent(cells);
    if ((op & 7) != 3) Check(fuzz::ReadFile(kMoveLogName) == log);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Input input;
  fuzz::Reader in(data, size);
  try {
    Run(in);
  } catch (const Halt& h) {
    Check(h.code == 100);
  }
  return 0;
}
