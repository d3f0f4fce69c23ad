// The load dialog: a scrolling list of the stored boards or games, and the load of the one
// chosen, after which the main menu brings its board displays up to date.
#include <array>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "formats/formats.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "ui/arrow.h"
#include "ui/kit.h"
#include "ui/message.h"

namespace {

struct TKrab {
  Integer x1, y1, x2, y2;
};
// 1 the up arrow, 2 the down arrow, 3 the ZRUSIT button.
constexpr std::array<TKrab, 4> Krab = {
    {{0, 0, 0, 0}, {303, 60, 337, 94}, {303, 386, 337, 420}, {410, 164, 440, 314}}};
const std::string Zrusit = "ZRUSIT";

constexpr Integer sx1 = 180, sy1 = 40, sx2 = 460, sy2 = 440;
constexpr int BoxPocet = 7;
constexpr Integer Bx1 = 240, Bx2 = 400, By1 = 104, BoxYSize = 30, BoxMezi = 10;
constexpr Integer BoxPitch = BoxYSize + BoxMezi;

class LoadDialog {
 public:
  LoadDialog(bool hru, MenuRefresh refresh)
      : hru_(hru), refresh_(refresh), Maska(hru ? "*.hra" : "*.pol") {}
  void Run();

 private:
  // The counts are wider than a byte so that a directory of more than 255 files is listed
  // whole.
  int PocetSouboru(const std::string& m);
  void NactiSoubory(const std::string& m);
  Byte GetOblast2();
  void WriteNazvy();
  void PreBarvit(Byte oblast, Byte color);
  void CheckShips();
  void Neexistuje();
  void Nahraj(Byte obl);
  void OpenWindow();
  void ShowList();
  void Pass();
  void Click();
  void TypeKey();
  void CloseWindow();

  bool hru_;
  MenuRefresh refresh_;
  std::string Maska;
  int SeznamMax = 0;
  std::vector<std::string> Seznam;  // entry 1 at index 0
  int Active = 1;
  int ToWhat = 0;
  bool Sip1 = false, Sip2 = false;
  Byte OB = 0, OBold = 0;  // the area under the pointer now and at the previous pass
  bool Ukonci = false;
  SavedView poi;  // the screen under the window
};

int LoadDialog::PocetSouboru(const std::string& m) {
  dos::SearchRec SearchInfo;
  int count = 0;
  for (int r = dos::FindFirst(m, dos::Archive, SearchInfo); r == 0; r = dos::FindNext(SearchInfo)) {
    ++count;
  }
  return count;
}

void LoadDialog::NactiSoubory(const std::string& m) {
  dos::SearchRec SearchInfo;
  Seznam.clear();
  for (int r = dos::FindFirst(m, dos::Archive, SearchInfo); r == 0; r = dos::FindNext(SearchInfo)) {
    if (static_cast<int>(Seznam.size()) == SeznamMax) break;  // the list is as counted
    Seznam.push_back(Cut(SearchInfo.name, NameOfFileMax));
  }
  SeznamMax = static_cast<int>(Seznam.size());
}

Byte LoadDialog::GetOblast2() {
  const Integer x = G().Hor, y = G().Ver;
  Byte result = 0;
  for (Byte i = 1; i <= 3; ++i) {
    if (Krab[i].x1 < x && x < Krab[i].x2 && Krab[i].y1 < y && y < Krab[i].y2) result = i;
  }
  if (result == 0 && Bx1 < x && x < Bx2) {
    for (int k = 1; k <= ToWhat; ++k) {
      const Integer top = static_cast<Integer>(By1 + BoxPitch * (k - 1));
      if (top < y && y < top + BoxYSize) result = static_cast<Byte>(k + 3);
    }
  }
  return result;
}

void LoadDialog::WriteNazvy() {
  Integer y = By1;
  ZhasniKurzor();
  SetFillStyle(SolidFill, 9);
  for (int k = 1; k <= ToWhat; ++k) {
    Bar(Bx1 + 2, static_cast<Integer>(y + 2), Bx2 - 2, static_cast<Integer>(y + 28));
    SetColor(14);
    OutTextXY(320, static_cast<Integer>(y + 10), Seznam[static_cast<std::size_t>(Active + k - 2)]);
    y = static_cast<Integer>(y + BoxPitch);
  }
  ZobrazKurzor();
}

void LoadDialog::PreBarvit(Byte oblast, Byte color) {
  if (oblast < 4 || oblast - 3 > SeznamMax) return;
  ZhasniKurzor();
  SetFillStyle(SolidFill, color);
  const Integer top = static_cast<Integer>(By1 + BoxPitch * (oblast - 4));
  Bar(Bx1 + 2, static_cast<Integer>(top + 2), Bx2 - 2, static_cast<Integer>(top + 28));
  SetColor(color == 9 ? 14 : 15);
  OutTextXY(320, static_cast<Integer>(top + 10),
            Seznam[static_cast<std::size_t>(oblast + Active - 5)]);
  ZobrazKurzor();
}

// The scroll arrows are drawn only while the list can scroll their way.
void LoadDialog::CheckShips() {
  ZhasniKurzor();
  if (Active == 1 && Sip1) {
    SetFillStyle(SolidFill, 1);
    Bar(Krab[1].x1 - 2, Krab[1].y1 - 2, Krab[1].x2 + 2, Krab[1].y2 + 2);
    Sip1 = false;
  }
  if (Active > 1 && !Sip1) {
    Box(Krab[1].x1, Krab[1].y1, Krab[1].x2, Krab[1].y2, 3, 11, 0);
    Sipka(1, 320, 77, 0, 15, NormWidth, 5, 10);
    Sip1 = true;
  }
  if ((SeznamMax == Active + 6 || SeznamMax <= BoxPocet) && Sip2) {
    SetFillStyle(SolidFill, 1);
    Bar(Krab[2].x1 - 2, Krab[2].y1 - 2, Krab[2].x2 + 2, Krab[2].y2 + 2);
    Sip2 = false;
  }
  if (SeznamMax > BoxPocet && !Sip2 && SeznamMax > Active + 6) {
    Box(Krab[2].x1, Krab[2].y1, Krab[2].x2, Krab[2].y2, 3, 11, 0);
    Sipka(-1, 320, 403, 0, 15, NormWidth, 5, 10);
    Sip2 = true;
  }
  ZobrazKurzor();
}

void LoadDialog::Neexistuje() {
  Zprava("Na disku neexistuje", hru_ ? "zadna ulozena hra." : "zadne ulozene pole.");
}

void LoadDialog::Nahraj(Byte obl) {
  Globals& g = G();
  const std::string name = Seznam[static_cast<std::size_t>(obl + Active - 5)];
  const Byte oldVelikost = g.Velikost;
  // The files layer checks the whole file before it replaces anything, so the menu is only
  // touched once the load has succeeded.
  if (!(hru_ ? LoadGame(name) : LoadBoard(name))) {
    ZobrazKurzor();
    Zprava("Soubor nelze nahrat,", "je poskozen.");
    ZhasniKurzor();
    return;
  }
  refresh_(oldVelikost);
}

// The window and its tall ZRUSIT button with the letters stacked.
void LoadDialog::OpenWindow() {
  ZhasniKurzor();
  SaveView(sx1, sy1, sx2, sy2, poi);
  Frame(sx1 + 6, sy1 + 6, sx2 - 6, sy2 - 6, 9, 1, true);
  Box(Krab[3].x1, Krab[3].y1, Krab[3].x2, Krab[3].y2, 3, 11, 0);
  SetColor(14);
  SetTextStyle(ComplexFont, HorizDir, 2);
  SetTextJustify(CenterText, CenterText);
  for (std::size_t i = 0; i < Zrusit.size(); ++i) {
    OutTextXY((Krab[3].x1 + Krab[3].x2) / 2, static_cast<Integer>(Krab[3].y1 + 10 + 22 * i),
              std::string(1, Zrusit[i]));
  }
}

// The list from its top: the arrows it needs, the names without their extensions, the rows.
void LoadDialog::ShowList() {
  Sip1 = false;
  Sip2 = false;
  Active = 1;
  CheckShips();
  NactiSoubory(Maska);
  ToWhat = SeznamMax < BoxPocet ? SeznamMax : BoxPocet;
  for (std::string& entry : Seznam) {
    while (entry.find('.') != std::string::npos) entry.pop_back();
  }
  for (int k = 1; k <= ToWhat; ++k) {
    const Integer top = static_cast<Integer>(By1 + BoxPitch * (k - 1));
    Box(Bx1, top, Bx2, static_cast<Integer>(top + BoxYSize), 9, 11, 0);
  }
  ZobrazKurzor();
  WriteNazvy();
}

// The left button acts on the area where it went down: a scroll arrow, ZRUSIT or a name.
void LoadDialog::Click() {
  VybyjStisk();
  if (OB == 1) {
    if (Active > 1) {
      --Active;
      WriteNazvy();
      CheckShips();
    }
  } else if (OB == 2) {
    if (Active + 6 < SeznamMax) {
      ++Active;
      WriteNazvy();
      CheckShips();
    }
  } else if (OB >= 3) {
    Ukonci = true;
  }
}

// Esc and Z cancel; every other key, an extended one read whole, is ignored.
void LoadDialog::TypeKey() {
  char ch = ReadKey();
  if (ch == 0) {
    ReadKey();
    return;
  }
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  if (ch == Esc || ch == 'Z') {
    Ukonci = true;
    OB = 3;
  }
}

// One pass of the dialog's loop: the row under the pointer lit, then a click, then a key.
// The pointer range stays the main menu's.
void LoadDialog::Pass() {
  Poll();
  OB = GetOblast2();
  if (OB != OBold) {
    if (OBold > 3) PreBarvit(OBold, 9);
    if (OB > 3) PreBarvit(OB, 4);
  }
  if (G().Stisk == 1) Click();
  if (KeyPressed()) TypeKey();
  OBold = OB;
}

// The screen back, then the load of a chosen name.
void LoadDialog::CloseWindow() {
  ZhasniKurzor();
  RestView(sx1, sy1, poi);
  SetMenuPointerRange();
  if (OB != 3) Nahraj(OB);
  Seznam.clear();
  ZobrazKurzor();
}

void LoadDialog::Run() {
  SeznamMax = PocetSouboru(Maska);
  if (SeznamMax == 0) {
    Neexistuje();
    return;
  }
  OpenWindow();
  ShowList();
  while (!Ukonci) Pass();
  CloseWindow();
}

}  // namespace

void NahrajCo(bool hru, MenuRefresh refresh) {
  LoadDialog(hru, refresh).Run();
}
