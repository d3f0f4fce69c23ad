// The four pointer shapes: 16 screen-mask words, then 16 cursor-mask words, bit 15 leftmost.
#pragma once
#include "platform/types.h"

using TCursor = Word[32];
extern const TCursor CursorTarget;
extern const TCursor CursorZervinek;
extern const TCursor CursorWinSipka;
extern const TCursor CursorMySipka;
