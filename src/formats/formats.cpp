#include "formats/formats.h"

#include <vector>

#include "movelog/log.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/halt.h"
#include "shell/globals.h"

namespace {

constexpr const char* kStandart = "Standart.pol";
constexpr int kMaxCells = PoleMax * PoleMax;
// The largest well-formed files: a 15 x 15 board, and a game of 2 * 225 - 1 records on it.
constexpr int kMaxBoardFile = 5 + kMaxCells;
constexpr int kMaxGameFile = 7 + 2 * (2 * kMaxCells - 1) + kMaxCells;

// A board as a file holds it.
struct BoardImage {
  Byte w = 0, h = 0, velikost = 0;
  Integer knob = 0;
  std::vector<Byte> cells;
};

struct GameImage {
  std::vector<Integer> records;
  BoardImage board;
};

Integer Get16(const std::vector<Byte>& b, std::size_t at) {
  return static_cast<Integer>(static_cast<Word>(b[at] | (b[at + 1] << 8)));
}

void Put16(std::vector<Byte>& b, Integer v) {
  const auto u = static_cast<Word>(v);
  b.push_back(static_cast<Byte>(u & 0xFF));
  b.push_back(static_cast<Byte>(u >> 8));
}

// The board that starts at byte `at` and runs to the end of the file: dimensions 1..15,
// exactly width x height cells, every code 0, 1 or 2.
bool ParseBoard(const std::vector<Byte>& b, std::size_t at, BoardImage& out) {
  if (b.size() < at + 5) return false;
  const Byte w = b[at], h = b[at + 1];
  if (w < 1 || w > PoleMax || h < 1 || h > PoleMax) return false;
  if (b.size() != at + 5 + static_cast<std::size_t>(w) * h) return false;
  out.w = w;
  out.h = h;
  out.velikost = b[at + 2];
  out.knob = Get16(b, at + 3);
  out.cells.assign(b.begin() + static_cast<std::ptrdiff_t>(at + 5), b.end());
  for (Byte c : out.cells)
    if (c > 2) return false;
  return true;
}

// A game: N zero or odd and within what the board can hold, each record a cell of it.
bool ParseGame(const std::vector<Byte>& b, GameImage& out) {
  if (b.size() < 2) return false;
  const Integer n = Get16(b, 0);
  if (n < 0 || (n != 0 && n % 2 == 0)) return false;
  const std::size_t boardAt = 2 + 2 * static_cast<std::size_t>(n);
  if (!ParseBoard(b, boardAt, out.board)) return false;
  const int cells = out.board.w * out.board.h;
  if (n > 2 * cells - 1) return false;
  out.records.clear();
  for (int i = 0; i < n; ++i) {
    const Integer r = Get16(b, 2 + 2 * static_cast<std::size_t>(i));
    if (r < 1 || r > cells) return false;
    out.records.push_back(r);
  }
  return true;
}

// The whole file, when it is no longer than `max` bytes.
bool ReadWhole(dos::File& f, int max, std::vector<Byte>& out) {
  const std::int32_t size = f.Size();
  if (size > max) return false;
  out.resize(static_cast<std::size_t>(size));
  return size == 0 || f.TryRead(out.data(), size);
}

std::vector<Byte> BoardBytes(const BoardImage& img) {
  std::vector<Byte> b{img.w, img.h, img.velikost};
  Put16(b, img.knob);
  b.insert(b.end(), img.cells.begin(), img.cells.end());
  return b;
}

using Pieces = std::vector<std::vector<Byte>>;

// The board as the file writes it, field by field: width, height, cell size, knob, then one
// write per cell.
void AddBoardPieces(const BoardImage& img, Pieces& pieces) {
  const std::vector<Byte> b = BoardBytes(img);
  pieces.push_back({b[0]});
  pieces.push_back({b[1]});
  pieces.push_back({b[2]});
  pieces.push_back({b[3], b[4]});
  for (std::size_t i = 5; i < b.size(); ++i) pieces.push_back({b[i]});
}

BoardImage BuiltInBoard() {
  BoardImage img;
  img.w = 7;
  img.h = 7;
  img.velikost = 40;
  img.knob = 212;
  img.cells.assign(49, 0);
  auto at = [&](int row, int col) -> Byte& { return img.cells[(row - 1) * 7 + (col - 1)]; };
  for (int k = 1; k <= 7; ++k)
    for (int m = 3; m <= 5; ++m) {
      at(m, k) = 1;  // rows 3..5
      at(k, m) = 1;  // columns 3..5
    }
  at(2, 2) = at(2, 6) = at(6, 2) = at(6, 6) = 1;
  return img;
}

BoardImage CurrentBoard() {
  const Globals& g = G();
  BoardImage img;
  img.w = g.PoleSirka;
  img.h = g.PoleVyska;
  img.velikost = g.Velikost;
  img.knob = g.MysCit.x1;
  img.cells = g.Pole->cells;
  return img;
}

// Replaces the board, its dimensions, cell size and knob.
void ApplyBoard(const BoardImage& img) {
  Globals& g = G();
  if (g.Pole != nullptr) DisposePole();
  g.PoleSirka = img.w;
  g.PoleVyska = img.h;
  NewPole();
  g.Pole->cells = img.cells;
  g.Velikost = img.velikost;
  g.MysCit.x1 = img.knob;
  g.MysCit.x2 = static_cast<Integer>(img.knob + 20);
}

// A fatal end the program reports itself: back to text mode, one line, exit code 1.
[[noreturn]] void FatalSave(const char* text) {
  CloseGraph();
  ConsoleWrite(text, true);
  throw Halt{1};
}

[[noreturn]] void FatalLoad(const char* text) {
  CloseGraph();
  TextAttr(0x4E);
  ConsoleWrite(text, false);
  throw Halt{1};
}

// Reads the whole of a file the player chose, with read access only; a file that cannot be
// opened is fatal. False when it is longer than `max` bytes or cannot be read.
bool ReadChosenFile(dos::File& f, const std::string& name, int max, const char* cannotOpen,
                    std::vector<Byte>& bytes) {
  if (f.Open(name, 1, dos::Access::ReadOnly) != 0) FatalLoad(cannotOpen);
  const bool ok = ReadWhole(f, max, bytes);
  f.TryClose();  // opened for reading only: nothing can be lost
  return ok;
}

// Writes the pieces to the temporary file and renames it over target. A failed write, close
// or rename removes the temporary file and leaves the target as it was.
bool SaveAtomically(const std::string& target, const Pieces& pieces, const char* cannotCreate) {
  dos::File& f = G().FHra;
  if (f.Create(kSaveTempName, 1) != 0) FatalSave(cannotCreate);
  int err = 0;
  for (const auto& piece : pieces) {
    if (err == 0 && !piece.empty()) err = f.TryWrite(piece.data(), static_cast<int>(piece.size()));
  }
  const int closeErr = f.TryClose();
  if (err == 0 && closeErr == 0 && dos::Rename(kSaveTempName, target) == 0) return true;
  dos::Erase(kSaveTempName);
  return false;
}

}  // namespace

void CtiStandart() {
  Globals& g = G();
  if (g.FHra.Open(kStandart, 1, dos::Access::ReadOnly) != 0) ZapisStandart();
  std::vector<Byte> bytes;
  BoardImage img;
  const bool ok = ReadWhole(g.FHra, kMaxBoardFile, bytes) && ParseBoard(bytes, 0, img);
  g.FHra.Close();
  // A damaged standard board is not used and not overwritten: this run starts with the
  // built-in board, and saving a board as STANDART replaces the file.
  ApplyBoard(ok ? img : BuiltInBoard());
}

void ZapisStandart() {
  Globals& g = G();
  const BoardImage img = BuiltInBoard();
  g.PoleVyska = img.h;
  g.PoleSirka = img.w;
  g.Velikost = img.velikost;
  g.MysCit.x1 = img.knob;
  if (g.FHra.Create(kStandart, 1) != 0)
    FatalSave("ERROR: CANNOT CREATE STANDART.POL, PROGRAM HALTED");
  const std::vector<Byte> bytes = BoardBytes(img);
  g.FHra.Write(bytes.data(), 5);
  g.FHra.Write(bytes.data() + 5, static_cast<int>(bytes.size()) - 5);
  g.FHra.Close();
  if (const int err = g.FHra.Open(kStandart, 1, dos::Access::ReadOnly); err != 0) RunError(err);
}

Byte SouborType(const std::string& name) {
  if (name.empty() || name[0] == '.') return 2;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return 2;
  }
  dos::File f;
  const int err = f.Open(name, 1);
  if (err == 0) {
    f.Close();
    return 1;
  }
  // Only a name that does not exist is probed by creating it: a file that exists but cannot
  // be opened must not be truncated and removed by the probe.
  if (err != dos::kFileNotFound) return 2;
  if (f.Create(name, 1) != 0) {
    f.TryClose();
    return 2;
  }
  f.TryClose();
  dos::Erase(name);
  return 0;
}

bool UlozPole(const std::string& name) {
  BoardImage img = CurrentBoard();
  for (Byte& c : img.cells) c = c == 0 ? 0 : 1;
  Pieces pieces;
  AddBoardPieces(img, pieces);
  if (!SaveAtomically(name + ".pol", pieces, "ERROR BY SAVING ARRAY, PROGRAM HALTED")) return false;
  G().AktualniNazevPole = Cut(name, NameOfFileMax);
  return true;
}

bool UlozHru(const std::string& name) {
  Globals& g = G();
  const Integer n = g.PoziceZaznam > 0 ? g.PoziceZaznam : 0;
  std::vector<Byte> count;
  Put16(count, n);
  // The records are read before the file is created, so a log that comes short ends the
  // program without leaving a temporary file behind.
  std::vector<Byte> records(2 * static_cast<std::size_t>(n));
  g.Zaznam.Seek(0);
  if (n > 0) g.Zaznam.Read(records.data(), n);
  Pieces pieces{count};
  for (std::size_t i = 0; i < records.size(); i += 2)
    pieces.push_back({records[i], records[i + 1]});
  AddBoardPieces(CurrentBoard(), pieces);
  return SaveAtomically(name + ".hra", pieces, "ERROR BY SAVING GAME, PROGRAM HALTED");
}

bool NahrajHru(const std::string& name) {
  Globals& g = G();
  std::vector<Byte> bytes;
  GameImage game;
  if (!ReadChosenFile(g.FHra, name + ".hra", kMaxGameFile,
                      "ERROR 2.5: READING FILE OF GAME, GAME HALTED.", bytes) ||
      !ParseGame(bytes, game))
    return false;

  g.AktualniNazevHry = Cut(name, NameOfFileMax);
  const auto n = static_cast<Integer>(game.records.size());
  g.PoziceZaznam = n;
  VyprazdniZaznam();
  std::vector<Byte> log;
  for (Integer r : game.records) Put16(log, r);
  if (n > 0) g.Zaznam.Write(log.data(), n);
  if (n != 0) g.HraPoprve = false;
  ApplyBoard(game.board);
  g.ZmenaPole = false;
  return true;
}

bool NahrajPole(const std::string& name) {
  Globals& g = G();
  std::vector<Byte> bytes;
  BoardImage img;
  if (!ReadChosenFile(g.FPole, name + ".pol", kMaxBoardFile,
                      "ERROR 2: READING FILE OF ARRAY, GAME HALTED.", bytes) ||
      !ParseBoard(bytes, 0, img))
    return false;

  g.AktualniNazevPole = Cut(name, NameOfFileMax);
  g.HraPoprve = true;
  g.ZmenaPole = true;
  VyprazdniZaznam();
  g.PoziceZaznam = 0;
  ApplyBoard(img);
  return true;
}
