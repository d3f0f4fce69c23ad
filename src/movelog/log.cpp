#include "movelog/log.h"

#include "board/board.h"
#include "board/render.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/halt.h"
#include "shell/globals.h"

namespace {

// Records are 16-bit signed, least significant byte first, whatever the host.
void WriteRecord(Integer value) {
  const auto u = static_cast<Word>(value);
  const unsigned char bytes[2] = {static_cast<unsigned char>(u & 0xFF),
                                  static_cast<unsigned char>(u >> 8)};
  G().Zaznam.Write(bytes, 1);
}

Integer ReadRecord() {
  unsigned char bytes[2];
  G().Zaznam.Read(bytes, 1);
  return static_cast<Integer>(static_cast<Word>(bytes[0] | (bytes[1] << 8)));
}

// Gives the cell with board index `index` the code typ and redraws it.
void SetCell(Integer index, Byte typ) {
  int x, y;
  CoordsOf(index, x, y);
  Cell(x, y) = typ;
  PutCtverec(static_cast<Byte>(x), static_cast<Byte>(y), typ, 3);
}

}  // namespace

void VytvorZaznam() {
  if (G().Zaznam.Create(kZaznamName, 2) != 0) {
    CloseGraph();
    TextAttr(0x4E);
    ConsoleWrite("Error 5: NO BYTES FREE TO CREATE HELP FILE zaznam.dat", true);
    throw Halt{1};
  }
}

void ZaznamenejStart(Integer index) {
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
    g.ZaznamHlp1 = ReadRecord();
    SetCell(g.ZaznamHlp1, 1);
    g.PoziceZaznam = 0;
  } else if (g.PoziceZaznam > 1) {
    g.NesmisDopredu = false;
    ++g.Hladina;
    g.Zaznam.Seek(g.PoziceZaznam - 2);
    g.ZaznamHlp1 = ReadRecord();
    g.ZaznamHlp2 = ReadRecord();
    SetCell(g.ZaznamHlp1, 1);
    SetCell(g.ZaznamHlp2, 2);
    UpravMeziZervik(1, g.ZaznamHlp1, g.ZaznamHlp2, true);
    g.PoziceZaznam = static_cast<Integer>(g.PoziceZaznam - 2);
  }
}

void OTahDopredu() {
  Globals& g = G();
  if (g.NesmisDopredu) return;
  if (DelkaZaznamu() == g.PoziceZaznam) return;
  if (g.Hladina > 0) {
    --g.Hladina;
  } else {
    g.NesmisDopredu = true;
    return;
  }
  if (g.PoziceZaznam == 0) {
    g.Zaznam.Seek(0);
    g.ZaznamHlp1 = ReadRecord();
    SetCell(g.ZaznamHlp1, 2);
    g.PoziceZaznam = 1;
    g.HraPoprve = false;
  } else {
    g.Zaznam.Seek(g.PoziceZaznam);
    g.ZaznamHlp1 = ReadRecord();
    g.ZaznamHlp2 = ReadRecord();
    SetCell(g.ZaznamHlp1, 2);
    SetCell(g.ZaznamHlp2, 1);
    UpravMeziZervik(2, g.ZaznamHlp1, g.ZaznamHlp2, true);
    g.PoziceZaznam = static_cast<Integer>(g.PoziceZaznam + 2);
  }
}

void JedDoKonce() {
  Globals& g = G();
  if (g.NesmisDopredu) return;
  while (g.PoziceZaznam < DelkaZaznamu() && g.Hladina > 0) OTahDopredu();
}

void VsechnoZpet() {
  Globals& g = G();
  g.Hladina = 0;
  VyprazdniZaznam();
  g.PoziceZaznam = 0;
  for (int y = 1; y <= g.PoleVyska; ++y)
    for (int x = 1; x <= g.PoleSirka; ++x)
      if (Cell(x, y) == 2) Cell(x, y) = 1;
  NakresliSachovnici(g.Pole, true);
  g.HraPoprve = true;
}

void VyprazdniZaznam() {
  G().Zaznam.Seek(0);
  G().Zaznam.Truncate();
}

Integer DelkaZaznamu() {
  return static_cast<Integer>(G().Zaznam.Size());
}
