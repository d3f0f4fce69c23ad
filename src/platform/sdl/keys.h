// The window's keys as the PC keyboard gives them: a key press of SDL in, what it puts into the
// key buffer (or does to the window) out. Pure, so that it can be checked without a display.
#pragma once
#include <SDL_keyboard.h>

#include "platform/types.h"

namespace platform {

struct WindowKey {
  enum Kind {
    kNone,              // nothing (ordinary characters come as text input instead)
    kChar,              // an ordinary key: code is its byte
    kExtended,          // an extended key: 0, then code, its scan code
    kTogglePointer,     // Ctrl+F10: the seamless pointer or the captured one
    kToggleFullscreen,  // Alt+Enter, F11
  } kind = kNone;
  Byte code = 0;
  bool operator==(const WindowKey&) const = default;
};

// A key press: the key's symbol in the keyboard layout, its position, the modifiers held.
WindowKey TranslateKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);

// Whether text typed with these modifiers is the program's: text typed with Alt or Ctrl held
// is a shortcut, which the key press gives (Alt+O is only the extended key 24); AltGr
// characters still count.
bool TextTyped(Uint16 mod);

}  // namespace platform
