// The save dialog: a name field over the main menu, the overwrite question, the write.
#include <string>

#include "dialogs/dialogs.h"
#include "formats/formats.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "ui/kit.h"
#include "ui/message.h"

namespace {

// The name window.
constexpr Integer fx1 = 50, fy1 = 150, fx2 = 590, fy2 = 330;
constexpr Integer b1x1 = 150, b2x1 = 390, bsize = 100, by1 = 260, by2 = 290;
constexpr Integer barsizepul = 80;
constexpr std::size_t NameMax = 8;  // what typing lets the name grow to
// The name's place: its left end, and the field around it (x 240..400, y 215..245).
constexpr Integer NameX = 260, NameY = 225;
constexpr Integer FieldX1 = 320 - barsizepul, FieldY1 = 215, FieldX2 = 320 + barsizepul,
                  FieldY2 = 245;

// The overwrite question.
constexpr Integer sx1 = 20, sy1 = 250, sx2 = 620, sy2 = 400;
constexpr Integer bo1x1 = 150, bo2x1 = 390, bosize = 100, boy1 = 350, boy2 = 380;

bool Inside(Integer x, Integer y, Integer x1, Integer y1, Integer x2, Integer y2) {
  return x1 < x && x < x2 && y1 < y && y < y2;
}

void NameWindowRange() {
  DefRozsahX(fx1 + 5, fx2 - 5);
  DefRozsahY(fy1 + 5, fy2 - 5);
}

// The field's look after a message box drew over it with its own styles.
void FieldStyles() {
  SetFillStyle(SolidFill, 9);
  SetTextJustify(LeftText, CenterText);
}

// The overwrite question with ANO and NE, the pointer held inside it.
void DrawOverwriteQuestion() {
  Frame(sx1 + 6, sy1 + 6, sx2 - 6, sy2 - 6, 12, 4, true);
  Box(bo1x1, boy1, bo1x1 + bosize, boy2, 5, 13, 0);
  Box(bo2x1, boy1, bo2x1 + bosize, boy2, 5, 13, 0);
  SetTextStyle(ComplexFont, HorizDir, 2);
  SetTextJustify(CenterText, CenterText);
  SetColor(15);
  OutTextXY(320, 280, "Soubor s timto nazvem jiz existuje.");
  OutTextXY(320, 310, "Chcete ho PREPSAT ?");
  SetColor(14);
  OutTextXY(bo1x1 + bosize / 2, 360, "ANO");
  OutTextXY(bo2x1 + bosize / 2, 360, "NE");
  DefRozsahX(sx1 + 10, sx2 - 10);
  DefRozsahY(sy1 + 10, sy2 - 10);
}

// Enter for ANO or A, Esc for NE, N or Esc.
char OverwriteAnswer() {
  const Globals& g = G();
  char ch = ' ';
  while (ch != Enter && ch != Esc) {
    if (KeyPressed()) {
      ReadChar(ch);
      if (ch == 'A') {
        ch = Enter;
      } else if (ch == 'N' || ch == Esc) {
        ch = Esc;
      } else {
        ch = ' ';  // Enter too: the question wants a deliberate answer
      }
    }
    Poll();
    // Any button, acting on the press.
    if (g.Stisk != 0) {
      if (Inside(g.Hor, g.Ver, bo1x1, boy1, bo1x1 + bosize, boy2)) {
        ch = Enter;
      } else if (Inside(g.Hor, g.Ver, bo2x1, boy1, bo2x1 + bosize, boy2)) {
        ch = Esc;
      }
    }
  }
  return ch;
}

class SaveDialog {
 public:
  explicit SaveDialog(bool hru)
      : hru_(hru), pis_(hru ? "hru" : "pole"), pripona_(hru ? "hra" : "pol") {}
  void Run();

 private:
  void OpenWindow();
  void Click();
  void TypeKey();
  void RedrawName();
  void CloseWindow();
  bool Odpal();
  // Asks before an existing file is overwritten; Enter to write, Esc to keep it.
  char AskOverwrite();
  void DrawName();

  // True when the name with ch added still ends inside the field.
  bool Fits(char ch) const;

  bool hru_;
  std::string pis_, pripona_;
  std::string Name;
  Integer drawnRight_ = 0;  // where the name drawn last ends (x of its advance)
  bool Ukonci = false;
  SavedView poi;  // the screen under the window
};

void SaveDialog::DrawName() {
  OutTextXY(NameX, NameY, Name);
  drawnRight_ = static_cast<Integer>(NameX + TextWidth(Name));
}

// Measured in the name's own style: a message box over the dialog leaves its own.
bool SaveDialog::Fits(char ch) const {
  SetTextStyle(ComplexFont, HorizDir, 2);
  return NameX + TextWidth(Name + ch) <= FieldX2;
}

// The window with its title, the two buttons and the name field holding the current name.
void SaveDialog::OpenWindow() {
  ZhasniKurzor();
  SaveView(fx1, fy1, fx2, fy2, poi);
  Frame(fx1 + 6, fy1 + 6, fx2 - 6, fy2 - 6, 9, 1, true);
  Box(b1x1, by1, b1x1 + bsize, by2, 3, 11, 0);
  Box(b2x1, by1, b2x1 + bsize, by2, 3, 11, 0);
  SetTextStyle(ComplexFont, HorizDir, 2);
  SetColor(14);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(320, 180, "Ulozit " + pis_ + " pod nazvem");
  OutTextXY(b1x1 + bsize / 2, 270, "OK");
  OutTextXY(b2x1 + bsize / 2, 270, "ZRUSIT");
  SetFillStyle(SolidFill, 9);
  Bar(FieldX1, FieldY1, FieldX2, FieldY2);
  SetTextJustify(LeftText, CenterText);
  const Globals& g = G();
  Name = Cut(hru_ ? g.AktualniNazevHry : g.AktualniNazevPole, NameOfFileMax);
  NameWindowRange();
  ZobrazKurzor();
  DrawName();
}

// The left button: OK or ZRUSIT, each where the button is released.
void SaveDialog::Click() {
  const Globals& g = G();
  VybyjStisk();
  if (Inside(g.Hor, g.Ver, b1x1, by1, b1x1 + bsize, by2)) {
    Ukonci = Odpal();
  } else if (Inside(g.Hor, g.Ver, b2x1, by1, b2x1 + bsize, by2)) {
    Ukonci = true;
  }
}

// A key: Alt+Z and Esc cancel, Alt+O and Enter write, BackSpace and the rest edit the name.
void SaveDialog::TypeKey() {
  char ch = ReadKey();
  if (ch == 0) {
    const char code = ReadKey();
    if (code == AltZ) {
      Ukonci = true;
    } else if (code == AltO) {
      Ukonci = Odpal();
    }
  } else {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch == Esc) {
      Ukonci = true;
    } else if (ch == Enter) {
      Ukonci = Odpal();
    } else if (ch == BackSpace) {
      if (!Name.empty()) Name.pop_back();
    } else if (Name.size() < NameMax && Fits(ch)) {
      // Characters are not checked here: whether the name can be used is up to the
      // file system, through SouborType. A letter that would run past the field is refused
      // as a ninth one is.
      Name += ch;
    }
  }
}

// The field again after every key, in the fill style in force. A name the dialog opened with
// may run past the field: what it drew there is painted over in the window's colour.
void SaveDialog::RedrawName() {
  ZhasniKurzor();
  Bar(FieldX1, FieldY1, FieldX2, FieldY2);
  if (drawnRight_ > FieldX2) {
    SetFillStyle(SolidFill, 1);
    Bar(FieldX2 + 1, FieldY1, drawnRight_, FieldY2);
    SetFillStyle(SolidFill, 9);
  }
  SetColor(14);
  SetTextStyle(ComplexFont, HorizDir, 2);
  SetTextJustify(LeftText, CenterText);
  DrawName();
  ZobrazKurzor();
}

void SaveDialog::CloseWindow() {
  ZhasniKurzor();
  RestView(fx1, fy1, poi);
  SetMenuPointerRange();
  ZobrazKurzor();
}

void SaveDialog::Run() {
  OpenWindow();
  while (!Ukonci) {
    Poll();
    if (G().Stisk == 1) Click();
    if (KeyPressed()) {
      TypeKey();
      RedrawName();
    }
  }
  CloseWindow();
}

char SaveDialog::AskOverwrite() {
  ZhasniKurzor();
  SavedView po;
  SaveView(sx1, sy1, sx2, sy2, po);
  DrawOverwriteQuestion();
  ZobrazKurzor();
  const char ch = OverwriteAnswer();
  // The answer counts on the press, but the button is let go of before the question closes:
  // after ANO the dialog closes at once, and a button still held there would be taken by the
  // main menu as a press on whatever lies under the pointer, such as a cell of the preview.
  VybyjStisk();
  ZhasniKurzor();
  RestView(sx1, sy1, po);
  SetTextJustify(LeftText, CenterText);
  ZobrazKurzor();
  SetFillStyle(SolidFill, 9);
  return ch;
}

// Checks the name, asks before overwriting, writes; true when the file was written.
bool SaveDialog::Odpal() {
  char ch = Esc;
  switch (SouborType(Name + "." + pripona_)) {
    case 0:
      ch = Enter;
      break;
    case 1:
      ch = AskOverwrite();
      break;
    default:
      ch = Esc;
      Zprava("Nazev souboru byl", "spatne zadan");
      FieldStyles();
      break;
  }
  NameWindowRange();
  if (ch == Esc) return false;
  // A failed write keeps the old file; the player can try again or pick another name.
  if (!(hru_ ? UlozHru(Name) : UlozPole(Name))) {
    Zprava("Soubor se nepodarilo", "ulozit na disk.");
    FieldStyles();
    NameWindowRange();
    return false;
  }
  return true;
}

}  // namespace

void UlozitCo(bool hru) {
  const Globals& g = G();
  // The empty log is tested first: a changed board with no moves gives this message too.
  if (hru && g.PoziceZaznam == 0) {
    Zprava("HRA nelze ulozit, protoze", "nejsou zname zadne tahy.");
    return;
  }
  if (hru && g.ZmenaPole) {
    Zprava("HRA nelze ulozit, protoze", "doslo ke zmene hraciho pole.");
    return;
  }
  SaveDialog(hru).Run();
}
