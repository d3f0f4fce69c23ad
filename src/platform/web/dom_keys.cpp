#include "platform/web/dom_keys.h"

#include <SDL_keycode.h>

namespace platform {
namespace {

struct Place {
  std::string_view code;
  SDL_Scancode scancode;
  SDL_Keycode sym;  // SDLK_UNKNOWN: the layout's symbol, from the event's key
};

// The keys the program reads, by the place the browser names. The keypad's keys have their
// own symbols whatever Num Lock does, as in the window.
constexpr Place kPlaces[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN},
    {"NumpadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER},
    {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE},
    {"ArrowUp", SDL_SCANCODE_UP, SDLK_UP},
    {"ArrowDown", SDL_SCANCODE_DOWN, SDLK_DOWN},
    {"ArrowLeft", SDL_SCANCODE_LEFT, SDLK_LEFT},
    {"ArrowRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME},
    {"End", SDL_SCANCODE_END, SDLK_END},
    {"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP},
    {"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN},
    {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE},
    {"F1", SDL_SCANCODE_F1, SDLK_F1},
    {"F2", SDL_SCANCODE_F2, SDLK_F2},
    {"F3", SDL_SCANCODE_F3, SDLK_F3},
    {"F4", SDL_SCANCODE_F4, SDLK_F4},
    {"F5", SDL_SCANCODE_F5, SDLK_F5},
    {"F6", SDL_SCANCODE_F6, SDLK_F6},
    {"F7", SDL_SCANCODE_F7, SDLK_F7},
    {"F8", SDL_SCANCODE_F8, SDLK_F8},
    {"F9", SDL_SCANCODE_F9, SDLK_F9},
    {"F10", SDL_SCANCODE_F10, SDLK_F10},
    {"Numpad0", SDL_SCANCODE_KP_0, SDLK_KP_0},
    {"Numpad1", SDL_SCANCODE_KP_1, SDLK_KP_1},
    {"Numpad2", SDL_SCANCODE_KP_2, SDLK_KP_2},
    {"Numpad3", SDL_SCANCODE_KP_3, SDLK_KP_3},
    {"Numpad4", SDL_SCANCODE_KP_4, SDLK_KP_4},
    {"Numpad5", SDL_SCANCODE_KP_5, SDLK_KP_5},
    {"Numpad6", SDL_SCANCODE_KP_6, SDLK_KP_6},
    {"Numpad7", SDL_SCANCODE_KP_7, SDLK_KP_7},
    {"Numpad8", SDL_SCANCODE_KP_8, SDLK_KP_8},
    {"Numpad9", SDL_SCANCODE_KP_9, SDLK_KP_9},
    {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD},
};

// The one ASCII character of key, 0 when key names a key ("Enter") or types something else.
unsigned char AsciiOf(std::string_view key) {
  if (key.size() != 1) return 0;
  const auto c = static_cast<unsigned char>(key[0]);
  return c >= 32 && c < 127 ? c : 0;
}

// The window's key for a place and symbol; the letters' place from "KeyA".."KeyZ".
void WindowKeyOf(std::string_view code, unsigned char ascii, SDL_Keycode& sym,
                 SDL_Scancode& scancode) {
  sym = SDLK_UNKNOWN;
  scancode = SDL_SCANCODE_UNKNOWN;
  for (const Place& p : kPlaces) {
    if (p.code == code) {
      sym = p.sym;
      scancode = p.scancode;
      return;
    }
  }
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (code[3] - 'A'));
  // The layout's symbol, unshifted as the window's symbols are.
  if (ascii >= 'A' && ascii <= 'Z') ascii = static_cast<unsigned char>(ascii - 'A' + 'a');
  if (ascii != 0) sym = static_cast<SDL_Keycode>(ascii);
}

}  // namespace

DomKeyPress TranslateDomKey(std::string_view code, std::string_view key, unsigned modifiers) {
  Uint16 mod = 0;
  // AltGr is reported as Ctrl and Alt together by some systems: it is AltGr alone, as the
  // window's mode key.
  if (modifiers & kDomAltGraph) {
    mod |= KMOD_MODE;
  } else {
    if (modifiers & kDomCtrl) mod |= KMOD_LCTRL;
    if (modifiers & kDomAlt) mod |= KMOD_LALT;
  }
  if (modifiers & kDomShift) mod |= KMOD_LSHIFT;
  if (modifiers & kDomNumLock) mod |= KMOD_NUM;
  const unsigned char ascii = AsciiOf(key);
  SDL_Keycode sym;
  SDL_Scancode scancode;
  WindowKeyOf(code, ascii, sym, scancode);
  DomKeyPress press;
  press.key = TranslateKey(sym, scancode, mod);
  // The keypad's digits type with Num Lock on only, as the window's text input gives them.
  const bool keypad = code.substr(0, 6) == "Numpad";
  if (ascii != 0 && TextTyped(mod) && (!keypad || (modifiers & kDomNumLock))) press.text = ascii;
  return press;
}

}  // namespace platform
