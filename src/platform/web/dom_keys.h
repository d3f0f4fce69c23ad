// The page's keys as the PC keyboard gives them. A key press of the browser (its KeyboardEvent's
// code, the key's place, and key, the layout's symbol) is turned into the window's key symbol
// and scan code, and the window's own translation (sdl/keys.h) gives the bytes: the same keys
// give the same codes in the browser as in the window.
#pragma once
#include <string_view>

#include "platform/sdl/keys.h"

namespace platform {

// The modifiers a KeyboardEvent reports (getModifierState), as bits.
enum DomModifier : unsigned {
  kDomShift = 1,
  kDomCtrl = 2,
  kDomAlt = 4,
  kDomAltGraph = 8,
  kDomNumLock = 16,
};

struct DomKeyPress {
  WindowKey key;  // what the window would do with the press
  Byte text = 0;  // the character it types (the window's text input), 0 for none
  bool operator==(const DomKeyPress&) const = default;
};

DomKeyPress TranslateDomKey(std::string_view code, std::string_view key, unsigned modifiers);

}  // namespace platform
