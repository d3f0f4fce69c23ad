// The mouse driver behind interrupt 33h.
#include "platform/mouse.h"

#include <algorithm>
#include <cstring>

#include "platform/devices.h"
#include "platform/graph.h"
#include "platform/machine.h"

namespace platform {
namespace {

// The driver's own arrow, installed when it is loaded: a white arrow with a black outline.
constexpr Word kDefaultShape[32] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                                    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F,
                                    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                    0x7F80, 0x78C0, 0x7C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0180};

PointerState g_pointer;
// Motion not yet worth a whole pixel, in mickeys * 8 (so that x pixels = remainder / speed).
int g_restX = 0, g_restY = 0;
// The position the pointer follows (MouseFollow), while it follows one.
bool g_following = false;
int g_followX = 0, g_followY = 0;

void Clamp() {
  if (g_following) {
    g_pointer.x = g_followX;
    g_pointer.y = g_followY;
  }
  g_pointer.x = std::clamp(g_pointer.x, g_pointer.minX, g_pointer.maxX);
  g_pointer.y = std::clamp(g_pointer.y, g_pointer.minY, g_pointer.maxY);
}

// Moves by whole pixels and keeps the fraction for the next motion. Truncating toward zero
// keeps motion symmetric: the same mickeys left and right return to the same pixel.
int Advance(int mickeys, int speed, int& rest) {
  rest += mickeys * 8;
  const int pixels = rest / speed;
  rest -= pixels * speed;
  return pixels;
}

void SetRange(int a, int b, int& lo, int& hi) {
  lo = std::min(a, b);
  hi = std::max(a, b);
}

int SpeedOf(Word reg) {
  return std::max<int>(1, static_cast<Integer>(reg));
}

}  // namespace

const PointerState& Pointer() {
  return g_pointer;
}

void ResetMouse() {
  g_pointer = PointerState{};
  g_pointer.x = kScreenW / 2;
  g_pointer.y = kScreenH / 2;
  g_pointer.level = -1;
  std::memcpy(g_pointer.screenMask, kDefaultShape, sizeof g_pointer.screenMask);
  std::memcpy(g_pointer.cursorMask, kDefaultShape + 16, sizeof g_pointer.cursorMask);
  g_pointer.minX = 0;
  g_pointer.maxX = kScreenW - 1;
  g_pointer.minY = 0;
  g_pointer.maxY = kScreenH - 1;
  g_pointer.mickeysX = 8;
  g_pointer.mickeysY = 16;
  g_restX = g_restY = 0;
  g_following = false;
}

void MouseMotion(int mickeysX, int mickeysY) {
  g_following = false;
  g_pointer.x += Advance(mickeysX, g_pointer.mickeysX, g_restX);
  g_pointer.y += Advance(mickeysY, g_pointer.mickeysY, g_restY);
  Clamp();
}

void MouseFollow(int x, int y) {
  g_following = true;
  g_followX = x;
  g_followY = y;
  g_restX = g_restY = 0;
  Clamp();
}

void MouseButtons(int buttons) {
  g_pointer.buttons = buttons & 7;
}

void MouseWarp(int x, int y) {
  g_pointer.x = g_followX = x;
  g_pointer.y = g_followY = y;
  g_restX = g_restY = 0;
  Clamp();
}

void ComposePointer(std::uint8_t* picture) {
  ComposePointer(g_pointer, picture);
}

void ComposePointer(const PointerState& p, std::uint8_t* picture) {
  if (p.level != 0) return;
  const int left = p.x - p.hotX, top = p.y - p.hotY;
  for (int row = 0; row < 16; ++row) {
    const int y = top + row;
    if (y < 0 || y >= kScreenH) continue;
    for (int col = 0; col < 16; ++col) {
      const int x = left + col;
      if (x < 0 || x >= kScreenW) continue;
      const int bit = 15 - col;
      std::uint8_t& px = picture[y * kScreenW + x];
      if (!((p.screenMask[row] >> bit) & 1)) px = 0;
      if ((p.cursorMask[row] >> bit) & 1) px ^= 15;
    }
  }
}

PointerLook LookOf(const PointerState& p) {
  PointerLook look{p.x, p.y, p.level < 0 ? -1 : 0, p.hotX, p.hotY, {}};
  std::memcpy(look.masks, p.screenMask, sizeof p.screenMask);
  std::memcpy(look.masks + 16, p.cursorMask, sizeof p.cursorMask);
  if (look.level != 0) {
    look = PointerLook{};
    look.level = -1;
  }
  return look;
}

}  // namespace platform

void Intr(Byte intno, Registers& regs) {
  using platform::g_pointer;
  if (intno != 0x33) return;
  switch (regs.ax) {
    case 1:  // show: raises the level up to 0, where the pointer is visible
      if (g_pointer.level < 0) ++g_pointer.level;
      break;
    case 2:  // hide
      --g_pointer.level;
      break;
    case 3:  // position and buttons; the program's poll
      platform::PointerPollPoint();
      regs.bx = static_cast<Word>(g_pointer.buttons);
      regs.cx = static_cast<Word>(g_pointer.x);
      regs.dx = static_cast<Word>(g_pointer.y);
      break;
    case 4:
      platform::MouseWarp(static_cast<Integer>(regs.cx), static_cast<Integer>(regs.dx));
      break;
    case 7:
      platform::SetRange(static_cast<Integer>(regs.cx), static_cast<Integer>(regs.dx),
                         g_pointer.minX, g_pointer.maxX);
      platform::Clamp();
      break;
    case 8:
      platform::SetRange(static_cast<Integer>(regs.cx), static_cast<Integer>(regs.dx),
                         g_pointer.minY, g_pointer.maxY);
      platform::Clamp();
      break;
    case 9:
      if (!regs.es_dx) break;
      g_pointer.hotX = static_cast<Integer>(regs.bx);
      g_pointer.hotY = static_cast<Integer>(regs.cx);
      std::memcpy(g_pointer.screenMask, regs.es_dx, sizeof g_pointer.screenMask);
      std::memcpy(g_pointer.cursorMask, regs.es_dx + 16, sizeof g_pointer.cursorMask);
      break;
    case 15:
      g_pointer.mickeysX = platform::SpeedOf(regs.cx);
      g_pointer.mickeysY = platform::SpeedOf(regs.dx);
      break;
    default:
      break;
  }
}
