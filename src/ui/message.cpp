#include "ui/message.h"

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "ui/kit.h"

namespace {
// The rectangle the box covers and saves, and its OK button around x 320.
constexpr Integer ax1 = 120, ay1 = 170, ax2 = 520, ay2 = 310;
constexpr Integer buty1 = 260, buty2 = 290, butpul = 50;
}  // namespace

void ReadChar(char& ch) {
  ch = ReadKey();
  if (ch == 0) {
    ch = ReadKey();  // an extended key: its second code, as it is
  } else if (ch >= 'a' && ch <= 'z') {
    ch = static_cast<char>(ch - 'a' + 'A');
  }
}

void VybyjStisk() {
  Globals& g = G();
  while (g.Stisk != 0) ZjistiKurzor(g.Stisk, g.Hor, g.Ver);
}

void Zprava(const std::string& text1, const std::string& text2) {
  const std::string line1 = Cut(text1, TStrMax), line2 = Cut(text2, TStrMax);
  Globals& g = G();
  SavedView poin;

  ZhasniKurzor();
  SaveView(ax1, ay1, ax2, ay2, poin);
  Frame(ax1 + 6, ay1 + 6, ax2 - 6, ay2 - 6, 12, 4, true);
  SetTextStyle(ComplexFont, HorizDir, 2);
  SetColor(15);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(320, 200, line1);
  OutTextXY(320, 230, line2);
  Box(320 - butpul, buty1, 320 + butpul, buty2, 5, 13, 0);
  SetColor(14);
  OutTextXY(320, 270, "OK");
  DefRozsahX(ax1 + 6, ax2 - 6);
  DefRozsahY(ay1 + 6, ay2 - 6);
  ZobrazKurzor();

  // Never blocks on the keyboard: the key test and the pointer poll take turns.
  char ch = ' ';
  do {
    if (KeyPressed()) ReadChar(ch);
    ZjistiKurzor(g.Stisk, g.Hor, g.Ver);
    if (g.Stisk == 1 && g.Hor > 320 - butpul && g.Hor < 320 + butpul && g.Ver > buty1 &&
        g.Ver < buty2) {
      ch = Esc;
      VybyjStisk();  // the closing click must not act again on the screen below
    }
  } while (ch != Enter && ch != Esc && ch != 'O' && ch != 'o');

  ZhasniKurzor();
  RestView(ax1, ay1, poin);
  SetMenuPointerRange();
  ZobrazKurzor();
}
