// The gestures of the monkey, screen by screen: clicks and holds on the screen's controls,
// its hot keys in either case (and the extended keys whose second codes equal them), drags
// of pegs along legal jumps, typed file names, and a share of noise everywhere (random
// motion, keys, presses of any button, pauses). The weights keep a session moving through
// all screens: play is common, leaving a screen is rare, quitting rarer.
#include <string>
#include <tuple>
#include <utility>

#include "menu/menu.h"
#include "monkey.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "shell/globals.h"
#include "shell/menu_state.h"

namespace monkey {
namespace {

// File names the save dialog is given: few, so that saves overwrite and loads find them, and
// more than the load dialog shows at once, so that its list scrolls.
const char* const kNames[] = {"A",    "B",  "HRA1",     "HRA2",     "POLE", "X7",
                              "TEST", "ZZ", "STANDART", "ABCDEFGH", "Q",    "KRIZ"};
// Names a player might type that the file system may refuse or read otherwise: paths that
// climb out of the folder or start at the root, wildcards, dots, spaces, device names.
const char* const kOddNames[] = {"../X", "../../Y", "/Z", "..\\W", "*",   "?",
                                 "A.B",  ".",       "..", "A B",   "CON", "X/",
                                 "\\",   ":",       "~",  "-1",    "A*B", "ZAZNAM"};
// Characters typed at random into a name.
const char kOddChars[] = "./\\*?: ~-_.0123456789\"<>|";

class Builder {
 public:
  Builder(Random& r, std::deque<Action>& out) : r_(r), out_(out) {}
  Random& r() { return r_; }

  void Move(int x, int y, int gap = 1) { out_.push_back({Action::kMove, x, y, gap}); }
  void MoveBy(int dx, int dy, int gap = 1) { out_.push_back({Action::kMoveBy, dx, dy, gap}); }
  void Buttons(int b, int gap) { out_.push_back({Action::kButtons, b, 0, gap}); }
  void Press(int b = 1) { Buttons(b, r_.Int(1, 3)); }
  void Release() { Buttons(0, r_.Int(1, 4)); }
  void Key(int c, int gap = 0) {
    out_.push_back({Action::kKey, c, 0, gap > 0 ? gap : r_.Int(1, 3)});
  }
  void Ext(int scan, int gap = 0) {
    out_.push_back({Action::kExtKey, scan, 0, gap > 0 ? gap : r_.Int(1, 3)});
  }
  void Idle(int polls) { out_.push_back({Action::kIdle, 0, 0, polls}); }

  // A letter in either case.
  void Letter(char upper) { Key(r_.Chance(50) ? upper : static_cast<char>(upper - 'A' + 'a')); }
  // A point strictly inside the rectangle; now and then one on its border, which counts as
  // outside.
  std::pair<int, int> Inside(int x1, int y1, int x2, int y2) {
    if (r_.Chance(4)) return {r_.Chance(50) ? x1 : x2, r_.Int(y1, y2)};
    return {r_.Int(x1 + 1, x2 - 1), r_.Int(y1 + 1, y2 - 1)};
  }
  void Click(int x, int y, int buttons = 1) {
    Move(x, y, r_.Int(1, 2));
    Press(buttons);
    Release();
  }
  void ClickIn(int x1, int y1, int x2, int y2, int buttons = 1) {
    const auto [x, y] = Inside(x1, y1, x2, y2);
    Click(x, y, buttons);
  }
  void ClickControl(int k) { ClickIn(Misto[k].x1, Misto[k].y1, Misto[k].x2, Misto[k].y2); }

  // One ordinary key of any kind: printable, editing, a letter, or any byte but 0 (which
  // would start an extended key).
  void AnyKey() {
    const int k = r_.Int(0, 99);
    if (k < 60) {
      Key(r_.Int(32, 126));
    } else if (k < 75) {
      static const int kEditing[] = {8, 13, 27, 9};
      Key(kEditing[r_.Int(0, 3)]);
    } else if (k < 95) {
      Letter(static_cast<char>('A' + r_.Int(0, 25)));
    } else {
      Key(r_.Int(1, 255));
    }
  }
  // One extended key: function and cursor keys, Alt+letters, or any second code.
  void AnyExtKey() {
    const int k = r_.Int(0, 99);
    if (k < 40) {
      Ext(r_.Int(platform::scan::F1, platform::scan::F10));
    } else if (k < 75) {
      static const int kCursor[] = {71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
      Ext(kCursor[r_.Int(0, 9)]);
    } else if (k < 95) {
      Ext(platform::scan::AltLetter[r_.Int(0, 25)]);
    } else {
      Ext(r_.Int(1, 255));
    }
  }

  // Input that knows nothing of the screen.
  void Noise() {
    switch (r_.Int(0, 9)) {
      case 0:
      case 1:
        Move(r_.Int(0, kScreenW - 1), r_.Int(0, kScreenH - 1), r_.Int(1, 3));
        break;
      case 2:
        MoveBy(r_.Int(-80, 80), r_.Int(-80, 80), r_.Int(1, 3));
        break;
      case 3:
        AnyKey();
        break;
      case 4:
        AnyExtKey();
        break;
      case 5:
        Click(r_.Int(0, kScreenW - 1), r_.Int(0, kScreenH - 1), r_.Int(2, 3));
        break;
      case 6:
        Click(r_.Int(0, kScreenW - 1), r_.Int(0, kScreenH - 1));
        break;
      case 7:
        Move(r_.Int(0, kScreenW - 1), r_.Int(0, kScreenH - 1));
        Press(r_.Int(1, 3));
        Idle(r_.Int(1, 20));
        MoveBy(r_.Int(-40, 40), r_.Int(-40, 40));
        Release();
        break;
      case 8:
        Idle(r_.Int(1, 40));
        break;
      default:
        Release();
        break;
    }
  }

  // A click on a screen button or its hot key: the letter in either case, or now and then
  // the extended key whose second code is that letter.
  void ButtonOrKey(int x1, int y1, int x2, int y2, char letter, int ext = 0) {
    const int k = r_.Int(0, 99);
    if (k < 50) {
      ClickIn(x1, y1, x2, y2);
    } else if (k < 90 || ext == 0) {
      Letter(letter);
    } else {
      Ext(ext);
    }
  }

 private:
  Random& r_;
  std::deque<Action>& out_;
};

// ---- The main menu and its board editor ----

void SizeArrow(Builder& b) {
  const Globals& g = G();
  // Width, height and cell size drift toward a board that fits the game screen.
  const int d = b.r().Int(0, 2);
  const int value = d == 0 ? g.PoleSirka : d == 1 ? g.PoleVyska : g.Velikost;
  const int target = d == 2 ? 35 : 7;
  const bool down = b.r().Chance(value > target ? 70 : 30);
  b.ClickControl(1 + 2 * d + (down ? 0 : 1));
}

// The arrow steps once per poll while it is held, wherever the pointer goes meanwhile.
void SizeArrowHeld(Builder& b) {
  const Globals& g = G();
  const int d = b.r().Int(0, 2);
  const int value = d == 0 ? g.PoleSirka : d == 1 ? g.PoleVyska : g.Velikost;
  const int target = d == 2 ? 35 : 7;
  const bool down = b.r().Chance(value > target ? 70 : 30);
  const TMisto& c = Misto[1 + 2 * d + (down ? 0 : 1)];
  const auto [x, y] = b.Inside(c.x1, c.y1, c.x2, c.y2);
  b.Move(x, y);
  b.Press();
  b.Idle(b.r().Int(0, 4));
  if (b.r().Chance(20)) b.Move(b.r().Int(103, 537), b.r().Int(43, 437));  // wanders off
  b.Release();
}

void SliderArrow(Builder& b) {
  const TMisto& c = Misto[b.r().Chance(50) ? 7 : 8];
  const auto [x, y] = b.Inside(c.x1, c.y1, c.x2, c.y2);
  b.Move(x, y);
  b.Press();
  b.Idle(b.r().Int(0, 25));
  b.Release();
}

void KnobDrag(Builder& b) {
  const TMisto& k = G().MysCit;
  int x = b.r().Int(k.x1 + 1, k.x2 - 1);
  const int y = b.r().Int(181, 199);
  b.Move(x, y);
  b.Press();
  for (int i = b.r().Int(1, 4); i > 0; --i) {
    x += b.r().Int(-30, 30);
    b.Move(x, b.r().Chance(85) ? y : y + b.r().Int(-30, 30), b.r().Int(1, 2));
  }
  b.Release();
}

void PaintPreview(Builder& b) {
  const Globals& g = G();
  const int d = MS().Dilek;
  if (d == 0) return b.Noise();
  int x = b.r().Int(0, g.PoleSirka - 1), y = b.r().Int(0, g.PoleVyska - 1);
  b.Move(120 + d * x + b.r().Int(1, d - 1), 220 + d * y + b.r().Int(1, d - 1));
  b.Press();
  for (int i = b.r().Int(0, 3); i > 0; --i) {
    if (b.r().Chance(60)) {
      x += b.r().Int(-1, 1);
      y += b.r().Int(-1, 1);
    } else {
      x = b.r().Int(0, g.PoleSirka - 1);
      y = b.r().Int(0, g.PoleVyska - 1);
    }
    b.Move(120 + d * x + d / 2, 220 + d * y + d / 2, b.r().Int(1, 2));
  }
  b.Release();
}

void PlanMenu(Builder& b) {
  // Play, quit, save board, load board, save game, load game, replay.
  static const std::vector<int> kWeights = {22, 3, 10, 9, 12, 9, 20};
  static const char kHotKeys[] = "HKUNLAP";
  const int w = b.r().Int(0, 99);
  if (w < 28) {
    b.ClickControl(10 + b.r().Weighted(kWeights));
  } else if (w < 42) {
    const int k = b.r().Weighted(kWeights);
    if (k == 1 && b.r().Chance(50)) {
      b.Key(27);
    } else if (b.r().Chance(8)) {
      b.Ext(kHotKeys[k]);  // the arrow keys' second codes are H, K, M, P: no action
    } else {
      b.Letter(kHotKeys[k]);
    }
  } else if (w < 46) {
    SizeArrow(b);
  } else if (w < 50) {
    SizeArrowHeld(b);
  } else if (w < 55) {
    SliderArrow(b);
  } else if (w < 59) {
    KnobDrag(b);
  } else if (w < 61) {
    b.ClickControl(17);  // "+-"
  } else if (w < 70) {
    PaintPreview(b);
  } else if (w < 80) {
    const TMisto& c = Misto[b.r().Int(1, MaxButton)];
    const auto [x, y] = b.Inside(c.x1, c.y1, c.x2, c.y2);
    b.Move(x, y, b.r().Int(1, 3));
  } else {
    b.Noise();
  }
}

// ---- The game screen ----

int CellX(int x) {
  return 10 + (x - 1) * (G().Velikost + 1);
}
int CellY(int y) {
  return 10 + (y - 1) * (G().Velikost + 1);
}
// A point of cell (x, y): its middle, or anywhere on it.
std::pair<int, int> OnCell(Random& r, int x, int y) {
  const int v = G().Velikost;
  if (r.Chance(70)) return {CellX(x) + v / 2 + r.Int(-v / 4, v / 4), CellY(y) + v / 2};
  return {CellX(x) + r.Int(0, v), CellY(y) + r.Int(0, v)};
}

struct Jump {
  int ox, oy, kx, ky;
};

// The legal jumps of the board held in cells.
std::vector<Jump> Jumps(const std::vector<Byte>& cells, int w, int h) {
  std::vector<Jump> out;
  auto at = [&](int x, int y) { return cells[static_cast<std::size_t>((y - 1) * w + x - 1)]; };
  static const int kDir[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
  for (int y = 1; y <= h; ++y)
    for (int x = 1; x <= w; ++x) {
      if (at(x, y) != 1) continue;
      for (const auto& d : kDir) {
        const int kx = x + d[0], ky = y + d[1];
        if (kx < 1 || kx > w || ky < 1 || ky > h) continue;
        if (at(kx, ky) == 2 && at(x + d[0] / 2, y + d[1] / 2) == 1) out.push_back({x, y, kx, ky});
      }
    }
  return out;
}

void MakeJump(std::vector<Byte>& cells, int w, const Jump& j) {
  auto at = [&](int x, int y) -> Byte& {
    return cells[static_cast<std::size_t>((y - 1) * w + x - 1)];
  };
  at(j.ox, j.oy) = 2;
  at((j.ox + j.kx) / 2, (j.oy + j.ky) / 2) = 2;
  at(j.kx, j.ky) = 1;
}

// A peg dragged along a legal jump; now and then a chain, the right button alone pressed
// over each further target while the peg stays lifted.
void LegalDrag(Builder& b, std::vector<Byte> cells, const std::vector<Jump>& jumps) {
  const Globals& g = G();
  Jump j = jumps[static_cast<std::size_t>(b.r().Int(0, static_cast<int>(jumps.size()) - 1))];
  auto [sx, sy] = OnCell(b.r(), j.ox, j.oy);
  b.Move(sx, sy);
  b.Press();
  for (int i = b.r().Int(0, 2); i > 0; --i)
    b.Move(b.r().Int(0, kScreenW - 1), b.r().Int(0, kScreenH - 1), b.r().Int(1, 2));
  auto [tx, ty] = OnCell(b.r(), j.kx, j.ky);
  b.Move(tx, ty, b.r().Int(1, 2));
  if (b.r().Chance(12)) {
    for (;;) {
      b.Buttons(2, b.r().Int(1, 2));
      b.Buttons(1, b.r().Int(1, 2));
      MakeJump(cells, g.PoleSirka, j);
      std::vector<Jump> next;
      for (const Jump& n : Jumps(cells, g.PoleSirka, g.PoleVyska))
        if (n.ox == j.kx && n.oy == j.ky) next.push_back(n);
      if (next.empty() || b.r().Chance(25)) break;
      j = next[static_cast<std::size_t>(b.r().Int(0, static_cast<int>(next.size()) - 1))];
      std::tie(tx, ty) = OnCell(b.r(), j.kx, j.ky);
      b.Move(tx, ty, b.r().Int(1, 2));
    }
  }
  b.Release();
}

// A peg (or any cell) dragged anywhere: mostly refused.
void AnyDrag(Builder& b) {
  const Globals& g = G();
  b.Move(CellX(b.r().Int(1, g.PoleSirka)) + g.Velikost / 2,
         CellY(b.r().Int(1, g.PoleVyska)) + g.Velikost / 2);
  b.Press();
  for (int i = b.r().Int(1, 3); i > 0; --i) {
    if (b.r().Chance(80)) {
      const auto [x, y] = OnCell(b.r(), b.r().Int(1, g.PoleSirka), b.r().Int(1, g.PoleVyska));
      b.Move(x, y, b.r().Int(1, 2));
    } else {
      b.Move(b.r().Int(0, kScreenW - 1), b.r().Int(0, kScreenH - 1), b.r().Int(1, 2));
    }
  }
  if (b.r().Chance(15)) b.Buttons(b.r().Int(2, 3), b.r().Int(1, 2));
  b.Release();
}

void GameButton(Builder& b, int k) {
  static const char kKeys[] = " HOVLDJ";
  static const int kExt[] = {0, 72, 79, 0, 0, 68, 0};
  b.ButtonOrKey(470, 50 * k - 30, 635, 50 * k, kKeys[k], kExt[k]);
}

void PlanGame(Builder& b) {
  const Globals& g = G();
  if (g.Pole == nullptr) return b.Noise();
  const std::vector<Jump> jumps = Jumps(g.Pole->cells, g.PoleSirka, g.PoleVyska);
  const int w = b.r().Int(0, 99);
  if (g.HraPoprve && w < 55) {
    const auto [x, y] = OnCell(b.r(), b.r().Int(1, g.PoleSirka), b.r().Int(1, g.PoleVyska));
    b.Click(x, y);
  } else if (w < 40 && !jumps.empty()) {
    LegalDrag(b, g.Pole->cells, jumps);
  } else if (w < 48) {
    AnyDrag(b);
  } else if (w < 54) {
    GameButton(b, 2);  // undo
  } else if (w < 56) {
    GameButton(b, 3);  // restart
  } else if (w < 60) {
    GameButton(b, 4);  // the solver
  } else if (w < 64) {
    GameButton(b, 5);  // redo
  } else if (w < 66) {
    GameButton(b, 6);  // redo all
  } else if (w < 70) {
    GameButton(b, 1);  // back to the menu
  } else if (w < 78) {
    if (b.r().Chance(70)) {
      const auto [x, y] = OnCell(b.r(), b.r().Int(1, g.PoleSirka), b.r().Int(1, g.PoleVyska));
      b.Move(x, y, b.r().Int(1, 3));
    } else {
      const int k = b.r().Int(1, 6);
      b.Move(b.r().Int(471, 634), b.r().Int(50 * k - 29, 50 * k - 1), b.r().Int(1, 3));
    }
  } else {
    b.Noise();
  }
}

// ---- The game's dialogs ----

void PlanSolver(Builder& b) {
  const int w = b.r().Int(0, 99);
  if (w < 15) {
    if (b.r().Chance(50)) {
      b.ClickIn(270, 260, 370, 290);
    } else {
      static const int kCancel[] = {13, 27, 'Z', 'z'};
      b.Key(kCancel[b.r().Int(0, 3)]);
    }
  } else if (w < 22) {
    b.Click(b.r().Chance(50) ? 270 : 370, b.r().Int(261, 289), b.r().Int(1, 3));  // not a cancel
  } else if (w < 28) {
    b.AnyKey();
  } else if (w < 34) {
    b.Move(b.r().Int(0, kScreenW - 1), b.r().Int(0, kScreenH - 1));
  } else {
    b.Idle(b.r().Int(50, 1500));  // the search goes on meanwhile
  }
}

void PlanEndOfGame(Builder& b) {
  const int w = b.r().Int(0, 99);
  if (w < 40) {
    b.ClickIn(170, 255, 270, 285);  // ANO: stay
  } else if (w < 60) {
    b.ClickIn(370, 255, 470, 285);  // NE: back to the menu
  } else if (w < 80) {
    static const int kAnswers[] = {'A', 'a', 'N', 'n', 13, 27};
    b.Key(kAnswers[b.r().Int(0, 5)]);
  } else if (w < 88) {
    b.Move(b.r().Int(371, 469), b.r().Int(256, 284));
    b.Press();
    b.Move(b.r().Int(0, kScreenW - 1), b.r().Int(0, 250));
    b.Release();
  } else {
    b.Noise();
  }
}

// ---- The replay ----

void PlanReplay(Builder& b) {
  const int w = b.r().Int(0, 99);
  if (w < 45) {
    if (b.r().Chance(15)) {
      b.Key(13);
    } else {
      b.ButtonOrKey(470, 20, 635, 50, 'P', 80);
    }
  } else if (w < 57) {
    b.ButtonOrKey(470, 120, 635, 150, 'V');
  } else if (w < 62) {
    if (b.r().Chance(20)) {
      b.Key(27);
    } else {
      b.ButtonOrKey(470, 70, 635, 100, 'H', 72);
    }
  } else if (w < 70) {
    b.Move(b.r().Int(470, 635), b.r().Int(20, 150));
    b.Press();
    b.Idle(b.r().Int(3, 30));
    b.Release();
  } else {
    b.Noise();
  }
}

// ---- The file dialogs ----

void Confirm(Builder& b) {
  const int k = b.r().Int(0, 99);
  if (k < 50) {
    b.Key(13);
  } else if (k < 65) {
    b.Ext(24);  // Alt+O
  } else {
    b.ClickIn(150, 260, 250, 290);
  }
}

void PlanSave(Builder& b) {
  const int w = b.r().Int(0, 99);
  if (w < 45) {
    for (int i = b.r().Int(0, 9); i > 0; --i) b.Key(8, b.r().Int(1, 2));
    const std::string name = kNames[b.r().Int(0, 11)];
    for (char c : name) {
      if (c >= 'A' && c <= 'Z') {
        b.Letter(c);
      } else {
        b.Key(c, b.r().Int(1, 2));
      }
    }
    Confirm(b);
  } else if (w < 58) {
    Confirm(b);
  } else if (w < 66) {
    const int k = b.r().Int(0, 2);
    if (k == 0) {
      b.Key(27);
    } else if (k == 1) {
      b.Ext(44);  // Alt+Z
    } else {
      b.ClickIn(390, 260, 490, 290);
    }
  } else if (w < 76) {
    for (int i = b.r().Int(0, 9); i > 0; --i) b.Key(8, b.r().Int(1, 2));
    if (b.r().Chance(85)) {
      for (const char* c = kOddNames[b.r().Int(0, 17)]; *c != '\0'; ++c) b.Key(*c);
    } else {
      // Anything at all: most of it gives a name of its own, so it is rare, or the folder
      // would fill up.
      for (int i = b.r().Int(1, 10); i > 0; --i) {
        if (b.r().Chance(50)) {
          b.Key(kOddChars[b.r().Int(0, static_cast<int>(sizeof kOddChars) - 2)]);
        } else {
          b.Letter(static_cast<char>('A' + b.r().Int(0, 25)));
        }
      }
    }
    if (b.r().Chance(70)) Confirm(b);
  } else if (w < 82) {
    if (b.r().Chance(50)) {
      b.Key(8);
    } else {
      b.AnyKey();
    }
  } else {
    b.Noise();
  }
}

void PlanOverwrite(Builder& b) {
  const int w = b.r().Int(0, 99);
  if (w < 35) {
    if (b.r().Chance(50)) {
      b.Letter('A');
    } else {
      b.ClickIn(150, 350, 250, 380, b.r().Int(1, 3));  // acts on the press, any button
    }
  } else if (w < 65) {
    const int k = b.r().Int(0, 2);
    if (k == 0) {
      b.Letter('N');
    } else if (k == 1) {
      b.Key(27);
    } else {
      b.ClickIn(390, 350, 490, 380, b.r().Int(1, 3));
    }
  } else if (w < 75) {
    b.Key(13);  // does nothing here
  } else {
    b.Noise();
  }
}

void PlanLoad(Builder& b) {
  const int w = b.r().Int(0, 99);
  if (w < 50) {
    const int k = b.r().Int(1, 7);
    const int y1 = 104 + 40 * (k - 1);
    if (b.r().Chance(15)) {
      // Pressed on a name and released elsewhere: that name still loads.
      b.Move(b.r().Int(241, 399), b.r().Int(y1 + 1, y1 + 29));
      b.Press();
      b.Move(b.r().Int(103, 537), b.r().Int(43, 437));
      b.Release();
    } else {
      b.ClickIn(240, y1, 400, y1 + 30);
    }
  } else if (w < 65) {
    if (b.r().Chance(50)) {
      b.ClickIn(303, 60, 337, 94);
    } else {
      b.ClickIn(303, 386, 337, 420);
    }
  } else if (w < 77) {
    const int k = b.r().Int(0, 2);
    if (k == 0) {
      b.ClickIn(410, 164, 440, 314);
    } else if (k == 1) {
      b.Key(27);
    } else {
      b.Letter('Z');
    }
  } else if (w < 82) {
    if (b.r().Chance(50)) {
      b.Key(13);
    } else {
      b.AnyExtKey();
    }
  } else {
    b.Noise();
  }
}

// ---- The rest ----

void PlanMessage(Builder& b) {
  const int w = b.r().Int(0, 99);
  if (w < 60) {
    b.ClickIn(270, 260, 370, 290);
  } else if (w < 80) {
    static const int kClose[] = {13, 27, 'O', 'o'};
    if (b.r().Chance(10)) {
      b.Ext(79);  // End reads as "O"
    } else {
      b.Key(kClose[b.r().Int(0, 3)]);
    }
  } else {
    b.Noise();
  }
}

void PlanQuit(Builder& b) {
  const int w = b.r().Int(0, 99);
  if (w < 30) {
    const int k = b.r().Int(0, 2);
    if (k == 0) {
      b.Letter('A');
    } else if (k == 1) {
      b.Key(13);
    } else {
      b.ClickIn(150, 250, 250, 280, b.r().Int(1, 3));  // any button counts
    }
  } else if (w < 80) {
    const int k = b.r().Int(0, 2);
    if (k == 0) {
      b.Letter('N');
    } else if (k == 1) {
      b.Key(27);
    } else {
      b.ClickIn(390, 250, 490, 280, b.r().Int(1, 3));
    }
  } else if (w < 85) {
    b.Move(b.r().Int(151, 249), b.r().Int(251, 279));
    b.Press();
    b.Move(b.r().Int(391, 489), b.r().Int(251, 279));
    b.Release();
  } else {
    b.Noise();
  }
}

void PlanTitle(Builder& b) {
  const int w = b.r().Int(0, 99);
  if (w < 45) {
    if (b.r().Chance(80)) {
      b.AnyKey();
    } else {
      b.AnyExtKey();
    }
  } else if (w < 85) {
    b.Noise();
  } else {
    b.Idle(b.r().Int(30, 400));
  }
}

}  // namespace

void PlanGesture(Screen s, Random& r, std::deque<Action>& out) {
  Builder b(r, out);
  switch (s) {
    case Screen::kTitle:
      return PlanTitle(b);
    case Screen::kMenu:
    case Screen::kEditor:
      return PlanMenu(b);
    case Screen::kGame:
      return PlanGame(b);
    case Screen::kSolver:
      return PlanSolver(b);
    case Screen::kEndOfGame:
      return PlanEndOfGame(b);
    case Screen::kReplay:
    case Screen::kOverview:
      return PlanReplay(b);
    case Screen::kSave:
      return PlanSave(b);
    case Screen::kOverwrite:
      return PlanOverwrite(b);
    case Screen::kLoad:
      return PlanLoad(b);
    case Screen::kMessage:
      return PlanMessage(b);
    case Screen::kQuit:
      return PlanQuit(b);
    default:
      return b.Noise();
  }
}

}  // namespace monkey
