#include "formats/formats.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "formats/parse.h"
#include "movelog/log.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/halt.h"
#include "platform/saved.h"
#include "shell/globals.h"

namespace {

// The whole file, when it is no longer than `max` bytes.
bool ReadWhole(dos::File& f, int max, std::vector<Byte>& out) {
  const std::int32_t size = f.Size();
  if (size > max) return false;
  out.resize(static_cast<std::size_t>(size));
  return size == 0 || f.TryRead(out.data(), size);
}

using Pieces = std::vector<std::vector<Byte>>;

// The board as the file writes it, field by field: width, height, cell size, knob, then one
// write per cell.
void AddBoardPieces(const BoardImage& img, Pieces& pieces) {
  const std::vector<Byte> b = BoardFileBytes(img);
  pieces.push_back({b[0]});
  pieces.push_back({b[1]});
  pieces.push_back({b[2]});
  pieces.push_back({b[3], b[4]});
  for (std::size_t i = 5; i < b.size(); ++i) pieces.push_back({b[i]});
}

BoardImage BuiltInBoard() {
  BoardImage img;
  img.width = 7;
  img.height = 7;
  img.cellSize = 40;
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

// Replaces the board, its dimensions, cell size and knob.
void ApplyBoard(const BoardImage& img) {
  Globals& g = G();
  if (g.Pole != nullptr) DisposePole();
  g.PoleSirka = img.width;
  g.PoleVyska = img.height;
  NewPole();
  g.Pole->cells = img.cells;
  g.Velikost = img.cellSize;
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

// A save's temporary file: created fresh under a name that no entry had, written, closed
// and renamed over the target.
enum class Stage { kDone, kNoTemporary, kWrite, kRename };
struct Outcome {
  Stage stage;
  int err;  // the error of the stage that failed
};

// Writes the pieces to a new temporary file and renames it over target. A name taken by any
// entry, whatever it is, is passed over for the next one. When the write, the close or the
// rename fails, the temporary file is removed and the target is as it was.
Outcome WriteAtomically(const std::string& target, const Pieces& pieces) {
  dos::File& f = G().FHra;
  std::string temp;
  int err = dos::kFileExists;
  for (int attempt = 0; attempt < kSaveTempAttempts && err == dos::kFileExists; ++attempt) {
    temp = SaveTempName(attempt);
    err = f.CreateNew(temp, 1);
  }
  if (err != 0) return {Stage::kNoTemporary, err};
  for (const auto& piece : pieces) {
    if (err == 0 && !piece.empty()) err = f.TryWrite(piece.data(), static_cast<int>(piece.size()));
  }
  const int closeErr = f.TryClose();
  if (err == 0) err = closeErr;
  Stage failed = Stage::kWrite;
  if (err == 0) {
    err = dos::Rename(temp, target);
    if (err == 0) {
      platform::FileSaved(target);
      return {Stage::kDone, 0};
    }
    failed = Stage::kRename;
  }
  dos::Erase(temp);
  return {failed, err};
}

// A save of the player's: false when it failed and the old file is as it was. A folder that
// does not let the file be made at all ends the program with cannotCreate; temporary names
// that are all taken only fail this save.
bool SaveAtomically(const std::string& target, const Pieces& pieces, const char* cannotCreate) {
  const Outcome out = WriteAtomically(target, pieces);
  if (out.stage == Stage::kNoTemporary && out.err != dos::kFileExists) FatalSave(cannotCreate);
  return out.stage == Stage::kDone;
}

// The standard board file in two writes, the header and the cells.
Pieces StandardPieces() {
  const std::vector<Byte> bytes = BoardFileBytes(BuiltInBoard());
  return {{bytes.begin(), bytes.begin() + 5}, {bytes.begin() + 5, bytes.end()}};
}

// The process number that a temporary name of ours carries, or nothing for any other name.
std::optional<unsigned> TempOwner(const std::string& name) {
  if (name.size() != 12 || name.compare(0, 2, "ZV") != 0 || name.compare(8, 3, ".$$") != 0 ||
      name[11] < '0' || name[11] > '9')
    return std::nullopt;
  unsigned pid = 0;
  for (std::size_t i = 2; i < 8; ++i) {
    const char c = name[i];
    if (c >= '0' && c <= '9') {
      pid = pid * 16 + static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      pid = pid * 16 + static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
  }
  return pid;
}

unsigned ProcessNumber() {
  return static_cast<unsigned>(::getpid()) & 0xFFFFFFu;
}

}  // namespace

BoardImage CurrentBoard() {
  const Globals& g = G();
  BoardImage img;
  img.width = g.PoleSirka;
  img.height = g.PoleVyska;
  img.cellSize = g.Velikost;
  img.knob = g.MysCit.x1;
  img.cells = g.Pole->cells;
  return img;
}

std::string SaveTempName(int attempt) {
  char name[16];
  std::snprintf(name, sizeof name, "ZV%06X.$$%d", ProcessNumber(), attempt % 10);
  return name;
}

void RemoveStaleSaveFiles() {
  std::vector<std::string> stale;
  dos::SearchRec rec;
  for (int r = dos::FindFirst("ZV??????.$$?", dos::Archive, rec); r == 0; r = dos::FindNext(rec)) {
    const std::optional<unsigned> owner = TempOwner(rec.name);
    if (!owner) continue;
    // A save in progress in another running copy of the game keeps its file.
    if (*owner == ProcessNumber() || (::kill(static_cast<pid_t>(*owner), 0) != 0 && errno == ESRCH))
      stale.push_back(rec.name);
  }
  stale.push_back(kSaveTempName);
  // The search lists regular files only, and Erase removes nothing else.
  for (const std::string& name : stale) dos::Erase(name);
}

void CtiStandart() {
  Globals& g = G();
  if (g.FHra.Open(kStandardFile, 1, dos::Access::ReadOnly) != 0) ZapisStandart();
  std::vector<Byte> bytes;
  std::optional<BoardImage> img;
  if (ReadWhole(g.FHra, kMaxBoardFileSize, bytes)) img = ParseBoardFile(bytes).value;
  g.FHra.Close();
  // A damaged standard board (one that a run ended while writing, say) is replaced by the
  // built-in board. When it cannot be replaced it stays as it is, and this run starts with
  // the built-in board all the same.
  if (!img) WriteAtomically(kStandardFile, StandardPieces());
  ApplyBoard(img ? *img : BuiltInBoard());
}

void ZapisStandart() {
  Globals& g = G();
  const BoardImage img = BuiltInBoard();
  g.PoleVyska = img.height;
  g.PoleSirka = img.width;
  g.Velikost = img.cellSize;
  g.MysCit.x1 = img.knob;
  // Written like every save, so that a run ended midway leaves no part-written file; a link
  // of that name is replaced, never written through.
  const Outcome out = WriteAtomically(kStandardFile, StandardPieces());
  if (out.stage == Stage::kWrite) RunError(out.err);
  if (out.stage != Stage::kDone) {
    CloseGraph();
    SayCannotCreateStandard();
    throw Halt{1};
  }
  if (const int err = g.FHra.Open(kStandardFile, 1, dos::Access::ReadOnly); err != 0) RunError(err);
}

void SayCannotCreateStandard() {
  ConsoleWrite("ERROR: CANNOT CREATE STANDART.POL, PROGRAM HALTED", true);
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
  // Only a name that is not there at all is probed, by creating it exclusively: a file that
  // exists but cannot be opened, or a link, must not be truncated or removed by the probe,
  // nor anything made where a link points.
  if (err != dos::kFileNotFound) return 2;
  if (f.CreateNew(name, 1) != 0) {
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
  // The records are read before the file is created, so a log that comes short ends the
  // program without leaving a temporary file behind.
  g.Zaznam.Seek(0);
  const std::vector<Integer> records = ReadGameRecords(n);
  const std::array<Byte, 2> count = Encode16(n);
  Pieces pieces{{count.begin(), count.end()}};
  for (Integer r : records) {
    const std::array<Byte, 2> b = Encode16(r);
    pieces.push_back({b.begin(), b.end()});
  }
  AddBoardPieces(CurrentBoard(), pieces);
  return SaveAtomically(name + ".hra", pieces, "ERROR BY SAVING GAME, PROGRAM HALTED");
}

bool LoadGame(const std::string& name) {
  Globals& g = G();
  std::vector<Byte> bytes;
  std::optional<GameImage> game;
  if (ReadChosenFile(g.FHra, name + ".hra", kMaxGameFileSize,
                     "ERROR 2.5: READING FILE OF GAME, GAME HALTED.", bytes))
    game = ParseGameFile(bytes).value;
  if (!game) return false;

  g.AktualniNazevHry = Cut(name, NameOfFileMax);
  const auto n = static_cast<Integer>(game->records.size());
  g.PoziceZaznam = n;
  ClearLog();
  WriteRecords(game->records);
  if (n != 0) g.HraPoprve = false;
  ApplyBoard(game->board);
  g.ZmenaPole = false;
  return true;
}

bool LoadBoard(const std::string& name) {
  Globals& g = G();
  std::vector<Byte> bytes;
  std::optional<BoardImage> img;
  if (ReadChosenFile(g.FPole, name + ".pol", kMaxBoardFileSize,
                     "ERROR 2: READING FILE OF ARRAY, GAME HALTED.", bytes))
    img = ParseBoardFile(bytes).value;
  if (!img) return false;

  g.AktualniNazevPole = Cut(name, NameOfFileMax);
  g.HraPoprve = true;
  g.ZmenaPole = true;
  ClearLog();
  g.PoziceZaznam = 0;
  ApplyBoard(*img);
  return true;
}
