// Feeds each input to the board reader and the game reader as a .pol and a .hra file. A file
// that is refused must leave the state as it was; one that is loaded must give a consistent
// board and log. Nothing is drawn: the readers touch the program state only.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "movelog/log.h"
#include "platform/console.h"
#include "shell/globals.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::vector<unsigned char> LogBytes() {
  std::ifstream f(kZaznamName, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct State {
  Byte w, h, velikost;
  Integer x1, pozice;
  bool hraPoprve, zmenaPole;
  std::string nazevPole, nazevHry;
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
  ResetGlobals();
  Globals& g = G();
  g.PoleSirka = 3;
  g.PoleVyska = 3;
  g.Velikost = 40;
  g.MysCit.x1 = 200;
  NewPole();
  for (int i = 1; i <= 9; ++i) (*g.Pole)[i] = 1;
  VytvorZaznam();
  (*g.Pole)[5] = 2;
  ZaznamenejStart(5);
  g.HraPoprve = false;
}

void CheckLoaded() {
  const Globals& g = G();
  const int cells = g.PoleSirka * g.PoleVyska;
  Check(g.PoleSirka >= 1 && g.PoleSirka <= 15 && g.PoleVyska >= 1 && g.PoleVyska <= 15);
  Check(g.Pole != nullptr && static_cast<int>(g.Pole->cells.size()) == cells);
  for (Byte c : g.Pole->cells) Check(c <= 2);
  Check(g.MysCit.x2 == static_cast<Integer>(g.MysCit.x1 + 20));
  const std::vector<unsigned char> log = LogBytes();
  Check(static_cast<int>(log.size()) == 2 * g.PoziceZaznam);
  for (std::size_t i = 0; i + 1 < log.size(); i += 2) {
    const int r = static_cast<Integer>(log[i] | (log[i + 1] << 8));
    Check(r >= 1 && r <= cells);
  }
}

}  // namespace

namespace {
char g_dir[] = "/tmp/zerviny-fuzz-XXXXXX";

void RemoveDirectory() {
  for (const char* name : {"FUZZ.POL", "FUZZ.HRA", kZaznamName, kSaveTempName}) ::unlink(name);
  ::rmdir(g_dir);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (::mkdtemp(g_dir) == nullptr || ::chdir(g_dir) != 0) std::abort();
  std::atexit(RemoveDirectory);
  platform::CaptureConsole();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (bool game : {false, true}) {
    Start();
    WriteInput(game ? "FUZZ.HRA" : "FUZZ.POL", data, size);
    const State before = Take();
    const bool loaded = game ? NahrajHru("FUZZ") : NahrajPole("FUZZ");
    if (loaded)
      CheckLoaded();
    else
      Check(Take() == before);
  }
  return 0;
}
