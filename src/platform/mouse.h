// The mouse driver, reached the period way: a register record and the interrupt 33h call.
// Services: 1 show, 2 hide, 3 position and buttons, 4 set position, 7 x range, 8 y range,
// 9 graphics pointer shape (ES:DX points to 16 screen-mask words then 16 cursor-mask words),
// 15 speed in mickeys per 8 pixels. The pointer is composed onto the presented picture,
// never drawn into the framebuffer.
#pragma once
#include "platform/types.h"

struct Registers {
  Word ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;
  const Word* es_dx = nullptr;  // the far pointer ES:DX, for service 9
};

// Calls a software interrupt; only 33h (the mouse driver) is provided.
void Intr(Byte intno, Registers& regs);

namespace platform {
// The driver's state, read by the backends (composition) and by tests.
struct PointerState {
  int x, y;        // position in screen pixels (the hot spot's pixel)
  int buttons;     // bit 0 left, bit 1 right, bit 2 middle
  int level;       // visibility level: visible only at 0
  int hotX, hotY;  // hot spot within the 16 x 16 shape
  Word screenMask[16], cursorMask[16];
  int minX, maxX, minY, maxY;
  int mickeysX, mickeysY;  // speed: mickeys per 8 pixels
};
const PointerState& Pointer();
// What the pointer looks like on the screen, to tell whether a new present is needed: a
// hidden pointer looks the same wherever it is.
struct PointerLook {
  int x, y, level, hotX, hotY;
  Word masks[32];
  bool operator==(const PointerLook&) const = default;
};
PointerLook LookOf(const PointerState& p);
// A freshly loaded driver (StartMachine): pointer hidden (level -1), centred, full-screen
// ranges, arrow shape, speed 8 horizontally and 16 vertically, no button down.
void ResetMouse();
// Input from a backend: relative motion in mickeys, and the button bits.
void MouseMotion(int mickeysX, int mickeysY);
// Input from a pointer that the desktop moves (a window's seamless pointer): the pointer stands
// at (x, y), clamped to the ranges. Until relative motion comes again, a range set later clamps
// that position anew, not the clamped one: with a dialog's narrow range gone, the pointer is
// back where the desktop's is. A warp (service 4, MouseWarp) takes the place of (x, y).
void MouseFollow(int x, int y);
void MouseButtons(int buttons);
// Moves the pointer to a screen position directly (headless scripts), clamped to the ranges.
void MouseWarp(int x, int y);
// Composes the visible pointer over an indexed picture (kScreenW * kScreenH), in place; the
// driver's pointer, or one in a state kept aside (a picture presented on another thread).
void ComposePointer(std::uint8_t* picture);
void ComposePointer(const PointerState& pointer, std::uint8_t* picture);
}  // namespace platform
