// The replay screen, the move overview and the arrows.
#pragma once
#include "platform/types.h"

// The replay; false when refused with a message.
bool PrehrajHru();
// Every jump possible in the replay's position as a yellow arrow, and their count.
void ZobrazVsechnyTahy();
void Sip(Integer prvni, Integer druhy, bool norm);
void Sipky(Integer x1, Integer y1, Byte ktera, Byte Ts, Byte Td, bool normalne);
