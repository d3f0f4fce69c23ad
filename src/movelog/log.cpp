/*
 * Keeps the game's history as 16-bit records in one file and steps the board back and forth along
 * it. PoziceZaznam counts the records in force on the board: 0 before the starting hole, 1 after
 * it, then 2 more per move. Undo and redo change cells and PoziceZaznam but leave the records
 * standing, while a newly recorded move cuts off what lies beyond it. Reads and writes act at the
 * file's own position, so the steps seek before them.
 */
#include "movelog/log.h"

#include "board/board.h"
#include "board/render.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/halt.h"
#include "shell/globals.h"

namespace {

// Gives the cell with board index `index` the code `code` and redraws it.
void SetCell(Integer index, Byte code) {
  int x, y;
  CoordsOf(index, x, y);
  Cell(x, y) = code;
  PutCtverec(static_cast<Byte>(x), static_cast<Byte>(y), code, 3);
}

// A record that does not fit the board is as bad as a record that is not there.
void CheckCell(Integer index) {
  if (!IsCellRecord(index, G().PoleSirka, G().PoleVyska)) RunError(100);
}
void CheckMove(Integer from, Integer to) {
  if (!IsMoveRecord(from, to, G().PoleSirka, G().PoleVyska)) RunError(100);
}

}  // namespace

Integer Decode16(const Byte* bytes) {
  // Bytes 2C 01 give 0x012C = 300; FF FF gives 0xFFFF, which as a signed number is -1.
  return static_cast<Integer>(static_cast<Word>(bytes[0] | (bytes[1] << 8)));
}

std::array<Byte, 2> Encode16(Integer value) {
  const auto u = static_cast<Word>(value);
  return {static_cast<Byte>(u & 0xFF), static_cast<Byte>(u >> 8)};
}

Integer ReadRecord() {
  Byte bytes[2];
  G().Zaznam.Read(bytes, 1);
  return Decode16(bytes);
}

void WriteRecord(Integer value) {
  const std::array<Byte, 2> bytes = Encode16(value);
  G().Zaznam.Write(bytes.data(), 1);
}

bool TryReadRecord(Integer& value) {
  Byte bytes[2];
  if (!G().Zaznam.TryRead(bytes, 1)) return false;
  value = Decode16(bytes);
  return true;
}

std::vector<Integer> ReadRecords(int count) {
  std::vector<Byte> bytes(2 * static_cast<std::size_t>(count));
  if (count > 0) G().Zaznam.Read(bytes.data(), count);
  std::vector<Integer> records;
  for (std::size_t i = 0; i < bytes.size(); i += 2) records.push_back(Decode16(&bytes[i]));
  return records;
}

void WriteRecords(const std::vector<Integer>& records) {
  std::vector<Byte> bytes;
  for (Integer r : records) {
    const std::array<Byte, 2> b = Encode16(r);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  if (!records.empty()) G().Zaznam.Write(bytes.data(), static_cast<int>(records.size()));
}

bool IsCellRecord(Integer index, int width, int height) {
  return index >= 1 && index <= width * height;
}

bool IsMoveRecord(Integer from, Integer to, int width, int height) {
  if (!IsCellRecord(from, width, height) || !IsCellRecord(to, width, height)) return false;
  // Both indexes are in range here, so width is not 0. With width 7, indexes 10 and 24 become
  // column 2, rows 1 and 3: a move. 7 and 9 also differ by 2 but lie in different rows, so they
  // fail.
  const int ax = (from - 1) % width, ay = (from - 1) / width;
  const int bx = (to - 1) % width, by = (to - 1) / width;
  return (ay == by && (ax - bx == 2 || bx - ax == 2)) ||
         (ax == bx && (ay - by == 2 || by - ay == 2));
}

Integer ReadStartRecord() {
  const Integer index = ReadRecord();
  CheckCell(index);
  return index;
}

void ReadMoveRecords(Integer& from, Integer& to) {
  from = ReadRecord();
  to = ReadRecord();
  CheckMove(from, to);
}

bool TryReadMoveRecords(Integer& from, Integer& to) {
  // When just the second read fails, from has already been overwritten, so its value means nothing
  // after false.
  if (!TryReadRecord(from) || !TryReadRecord(to)) return false;
  CheckMove(from, to);
  return true;
}

std::vector<Integer> ReadGameRecords(int count) {
  G().Zaznam.Seek(0);
  const std::vector<Integer> records = ReadRecords(count);
  for (Integer r : records) CheckCell(r);
  // Moves start at record 1: with 5 records the pairs are 1-2 and 3-4. A last record without a
  // partner gets the cell check alone.
  for (std::size_t i = 1; i + 1 < records.size(); i += 2) CheckMove(records[i], records[i + 1]);
  return records;
}

void CreateLog() {
  if (G().Zaznam.Create(kMoveLogName, 2) != 0) {
    CloseGraph();
    SayCannotCreateLog();
    throw Halt{1};
  }
}

void SayCannotCreateLog() {
  TextAttr(0x4E);
  ConsoleWrite("Error 5: NO BYTES FREE TO CREATE HELP FILE zaznam.dat", true);
}

void RecordStart(Integer index) {
  Globals& g = G();
  g.ZaznamHlp1 = index;
  g.Zaznam.Seek(0);
  WriteRecord(g.ZaznamHlp1);
  g.Zaznam.Truncate();
  g.NesmisDopredu = true;
  g.Hladina = 0;
  g.PoziceZaznam = 1;
}

void ZaznamenejDoSouboru(const TahRec& tah) {
  Globals& g = G();
  g.ZaznamHlp1 = IndexOf(tah.ox, tah.oy);
  g.ZaznamHlp2 = IndexOf(tah.kx, tah.ky);
  // After an undone move the file stands two records beyond PoziceZaznam, because that move was
  // read last; writing there would keep it in the log.
  if (g.Zaznam.Pos() != g.PoziceZaznam) g.Zaznam.Seek(g.PoziceZaznam);
  WriteRecord(g.ZaznamHlp1);
  WriteRecord(g.ZaznamHlp2);
  g.Zaznam.Truncate();
  g.PoziceZaznam = static_cast<Integer>(g.PoziceZaznam + 2);
}

void OTahZpet() {
  Globals& g = G();
  if (g.PoziceZaznam == 1) {
    g.NesmisDopredu = false;
    ++g.Hladina;
    g.HraPoprve = true;
    g.Zaznam.Seek(0);
    g.ZaznamHlp1 = ReadStartRecord();
    SetCell(g.ZaznamHlp1, 1);
    g.PoziceZaznam = 0;
  } else if (g.PoziceZaznam > 1) {
    g.NesmisDopredu = false;
    ++g.Hladina;
    // At PoziceZaznam 5 the last move is records 3 and 4, so reading starts at 3, which is also
    // the new PoziceZaznam.
    g.Zaznam.Seek(g.PoziceZaznam - 2);
    ReadMoveRecords(g.ZaznamHlp1, g.ZaznamHlp2);
    SetCell(g.ZaznamHlp1, 1);
    SetCell(g.ZaznamHlp2, 2);
    UpravMeziZervik(1, g.ZaznamHlp1, g.ZaznamHlp2, true);
    g.PoziceZaznam = static_cast<Integer>(g.PoziceZaznam - 2);
  }
}

void OTahDopredu() {
  Globals& g = G();
  if (g.NesmisDopredu) return;
  // Tested before Hladina is lowered, so a call at the log's end uses up no step.
  if (LogLength() == g.PoziceZaznam) return;
  if (g.Hladina > 0) {
    --g.Hladina;
  } else {
    // No undone step is left; the flag stops later calls at once until an undo clears it.
    g.NesmisDopredu = true;
    return;
  }
  if (g.PoziceZaznam == 0) {
    g.Zaznam.Seek(0);
    g.ZaznamHlp1 = ReadStartRecord();
    SetCell(g.ZaznamHlp1, 2);
    g.PoziceZaznam = 1;
    g.HraPoprve = false;
  } else {
    g.Zaznam.Seek(g.PoziceZaznam);
    ReadMoveRecords(g.ZaznamHlp1, g.ZaznamHlp2);
    SetCell(g.ZaznamHlp1, 2);
    SetCell(g.ZaznamHlp2, 1);
    UpravMeziZervik(2, g.ZaznamHlp1, g.ZaznamHlp2, true);
    g.PoziceZaznam = static_cast<Integer>(g.PoziceZaznam + 2);
  }
}

// Each pass lowers Hladina by one, so the loop ends after at most Hladina steps.
void JedDoKonce() {
  Globals& g = G();
  if (g.NesmisDopredu) return;
  while (g.PoziceZaznam < LogLength() && g.Hladina > 0) OTahDopredu();
}

void VsechnoZpet() {
  Globals& g = G();
  g.Hladina = 0;
  ClearLog();
  // With the log empty too, redo finds itself at the log's end.
  g.PoziceZaznam = 0;
  for (int y = 1; y <= g.PoleVyska; ++y)
    for (int x = 1; x <= g.PoleSirka; ++x)
      if (Cell(x, y) == 2) Cell(x, y) = 1;
  NakresliSachovnici(g.Pole, true);
  g.HraPoprve = true;
}

void ClearLog() {
  // Truncate cuts at the file's position, so the seek must come first.
  G().Zaznam.Seek(0);
  G().Zaznam.Truncate();
}

Integer LogLength() {
  return static_cast<Integer>(G().Zaznam.Size());
}
