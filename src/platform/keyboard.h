// The keyboard: a buffer of bytes. An ordinary key is one byte, its character; an extended key
// (cursor keys, Home, End, PgUp, PgDn, Ins, Del, F1-F10, each also with Ctrl, the function keys
// with Shift and Alt, Alt+letter, Shift+Tab) is 0 followed by its PC scan code. Enter 13,
// Esc 27, Backspace 8, Tab 9, Ctrl+A..Ctrl+Z 1..26.
#pragma once
#include "platform/types.h"

// True when a byte is waiting. Never blocks; a poll where the backend gets its turn.
bool KeyPressed();
// Takes the next byte, waiting for one if the buffer is empty.
char ReadKey();

namespace platform {
// Input from a backend.
void PushKey(Byte ch);
void PushExtendedKey(Byte scanCode);
void ClearKeys();
// PC scan codes of the extended keys.
namespace scan {
constexpr Byte F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
               F10 = 68;
constexpr Byte Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
               Ins = 82, Del = 83;
// With Ctrl held (Up, Down, Ins and Del as the enhanced keyboard gives them).
constexpr Byte CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118, CtrlHome = 119,
               CtrlPgUp = 132, CtrlUp = 141, CtrlDown = 145, CtrlIns = 146, CtrlDel = 147;
constexpr Byte ShiftTab = 15;
// F1 with Shift, Ctrl, Alt; F2..F10 follow on.
constexpr Byte ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104;
// Alt+letter, indexed by letter - 'A'.
constexpr Byte AltLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace scan
}  // namespace platform
