/*
 * Turns an SDL key press into a key-buffer byte, an extended code or a window command, by tests in
 * order of precedence: window commands, Alt, Ctrl with a letter, the fixed keys, function keys,
 * then the cursor block. The first match wins, so moving a test changes what combinations give. No
 * state is kept between calls.
 */
#include "platform/sdl/keys.h"

#include "platform/keyboard.h"

namespace platform {
namespace {

WindowKey Char(Byte ch) {
  return {WindowKey::kChar, ch};
}
WindowKey Extended(Byte code) {
  return {WindowKey::kExtended, code};
}

// The letter of the key, 0 for A: by the layout's symbol, or by the key's place where the
// layout has no Latin letter there.
int LetterOf(SDL_Keycode sym, SDL_Scancode scancode) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<int>(sym - SDLK_a);
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<int>(scancode - SDL_SCANCODE_A);
  return -1;
}

// F1..F10 as 0..9, -1 for any other key.
int FunctionKeyOf(SDL_Keycode sym) {
  return sym >= SDLK_F1 && sym <= SDLK_F10 ? static_cast<int>(sym - SDLK_F1) : -1;
}

// The cursor block, each key also on the keypad (where it types digits with Num Lock on, and
// those arrive as text input).
Byte CursorCode(SDL_Keycode sym, bool numLock, bool ctrl) {
  struct Entry {
    SDL_Keycode sym, keypad;
    Byte code, ctrlCode;
  };
  static constexpr Entry kTable[] = {
      {SDLK_UP, SDLK_KP_8, scan::Up, scan::CtrlUp},
      {SDLK_DOWN, SDLK_KP_2, scan::Down, scan::CtrlDown},
      {SDLK_LEFT, SDLK_KP_4, scan::Left, scan::CtrlLeft},
      {SDLK_RIGHT, SDLK_KP_6, scan::Right, scan::CtrlRight},
      {SDLK_HOME, SDLK_KP_7, scan::Home, scan::CtrlHome},
      {SDLK_END, SDLK_KP_1, scan::End, scan::CtrlEnd},
      {SDLK_PAGEUP, SDLK_KP_9, scan::PgUp, scan::CtrlPgUp},
      {SDLK_PAGEDOWN, SDLK_KP_3, scan::PgDn, scan::CtrlPgDn},
      {SDLK_INSERT, SDLK_KP_0, scan::Ins, scan::CtrlIns},
      {SDLK_DELETE, SDLK_KP_PERIOD, scan::Del, scan::CtrlDel},
  };
  for (const Entry& e : kTable) {
    // A keypad key with Num Lock on matches no entry and gives 0, so its digit isn't entered
    // twice.
    if (sym == e.sym || (sym == e.keypad && !numLock)) return ctrl ? e.ctrlCode : e.code;
  }
  return 0;
}

}  // namespace

WindowKey TranslateKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  const bool ctrl = mod & KMOD_CTRL, shift = mod & KMOD_SHIFT;
  // AltGr doesn't count as Alt here, or the characters it types would become Alt shortcuts.
  const bool alt = (mod & KMOD_ALT) && !(mod & KMOD_MODE);
  const int fkey = FunctionKeyOf(sym);
  if (ctrl && sym == SDLK_F10) return {WindowKey::kTogglePointer, 0};
  if ((alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) || sym == SDLK_F11)
    return {WindowKey::kToggleFullscreen, 0};
  const int letter = LetterOf(sym, scancode);
  // Alt ends here whatever the key: Ctrl+Alt+letter gives the Alt code, and Alt with a cursor key
  // gives nothing.
  if (alt) {
    if (letter >= 0) return Extended(scan::AltLetter[letter]);
    if (fkey >= 0) return Extended(static_cast<Byte>(scan::AltF1 + fkey));
    return {};
  }
  // A gives 1 and Z 26, so Ctrl+M yields 13, the same byte as Enter.
  if (ctrl && letter >= 0) return Char(static_cast<Byte>(letter + 1));
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Char(13);
    case SDLK_ESCAPE:
      return Char(27);
    case SDLK_BACKSPACE:
      return Char(8);
    case SDLK_TAB:
      return shift ? Extended(scan::ShiftTab) : Char(9);
    default:
      break;
  }
  if (fkey >= 0) {
    // Ctrl wins over Shift; adding fkey needs each group's codes to be consecutive, F3 being first
    // + 2.
    const Byte first = ctrl ? scan::CtrlF1 : shift ? scan::ShiftF1 : scan::F1;
    return Extended(static_cast<Byte>(first + fkey));
  }
  const Byte code = CursorCode(sym, (mod & KMOD_NUM) != 0, ctrl);
  return code ? Extended(code) : WindowKey{};
}

bool TextTyped(Uint16 mod) {
  return !(mod & (KMOD_ALT | KMOD_CTRL)) || (mod & KMOD_MODE);
}

}  // namespace platform
