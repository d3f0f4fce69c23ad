// The window's key translation: what each key press with its modifiers puts into the key
// buffer, as the PC keyboard gives it.
#include "platform/sdl/keys.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace {

using platform::TranslateKey;
using platform::WindowKey;
namespace scan = platform::scan;

WindowKey Char(Byte ch) {
  return {WindowKey::kChar, ch};
}
WindowKey Ext(Byte code) {
  return {WindowKey::kExtended, code};
}
constexpr WindowKey kNothing{};

TEST(WindowKeys, ModifiersGiveThePcCodes) {
  struct Case {
    const char* what;
    SDL_Keycode sym;
    Uint16 mod;
    WindowKey want;
  };
  constexpr Uint16 kCtrl = KMOD_LCTRL, kAlt = KMOD_LALT, kShift = KMOD_LSHIFT;
  const Case cases[] = {
      {"Up", SDLK_UP, KMOD_NONE, Ext(72)},
      {"Ctrl+Up", SDLK_UP, kCtrl, Ext(141)},
      {"Ctrl+Down", SDLK_DOWN, KMOD_RCTRL, Ext(145)},
      {"Ctrl+Left", SDLK_LEFT, kCtrl, Ext(115)},
      {"Ctrl+Right", SDLK_RIGHT, kCtrl, Ext(116)},
      {"End", SDLK_END, KMOD_NONE, Ext(79)},
      {"Ctrl+End (not O's 79)", SDLK_END, kCtrl, Ext(117)},
      {"Ctrl+Home", SDLK_HOME, kCtrl, Ext(119)},
      {"Ctrl+PgUp", SDLK_PAGEUP, kCtrl, Ext(132)},
      {"Ctrl+PgDn", SDLK_PAGEDOWN, kCtrl, Ext(118)},
      {"Ctrl+Ins", SDLK_INSERT, kCtrl, Ext(146)},
      {"Ctrl+Del", SDLK_DELETE, kCtrl, Ext(147)},
      {"Shift+Down, as plain Down", SDLK_DOWN, kShift, Ext(80)},
      {"keypad 1, Num Lock off", SDLK_KP_1, KMOD_NONE, Ext(79)},
      {"Ctrl+keypad 1, Num Lock off", SDLK_KP_1, kCtrl, Ext(117)},
      {"keypad 1, Num Lock on: a digit, by text", SDLK_KP_1, KMOD_NUM, kNothing},
      {"Ctrl+A", SDLK_a, kCtrl, Char(1)},
      {"Ctrl+O", SDLK_o, kCtrl, Char(15)},
      {"Ctrl+Shift+Z", SDLK_z, kCtrl | kShift, Char(26)},
      {"a, by text", SDLK_a, KMOD_NONE, kNothing},
      {"Alt+O", SDLK_o, kAlt, Ext(24)},
      {"Alt+Z", SDLK_z, KMOD_RALT, Ext(44)},
      {"Ctrl+Alt+Z, as Alt+Z", SDLK_z, kCtrl | kAlt, Ext(44)},
      {"AltGr+Z, by text", SDLK_z, KMOD_RALT | KMOD_MODE, kNothing},
      {"Tab", SDLK_TAB, KMOD_NONE, Char(9)},
      {"Shift+Tab", SDLK_TAB, kShift, Ext(15)},
      {"Enter", SDLK_RETURN, KMOD_NONE, Char(13)},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, Char(13)},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, Char(27)},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, Char(8)},
      {"F1", SDLK_F1, KMOD_NONE, Ext(59)},
      {"F10", SDLK_F10, KMOD_NONE, Ext(68)},
      {"Shift+F1", SDLK_F1, kShift, Ext(84)},
      {"Ctrl+F9", SDLK_F9, kCtrl, Ext(102)},
      {"Alt+F2", SDLK_F2, kAlt, Ext(105)},
      {"Alt+Up", SDLK_UP, kAlt, kNothing},
      {"Ctrl+digit", SDLK_5, kCtrl, kNothing},
      {"Ctrl+F10 switches the pointer's mode", SDLK_F10, kCtrl, {WindowKey::kTogglePointer, 0}},
      {"Alt+Enter", SDLK_RETURN, kAlt, {WindowKey::kToggleFullscreen, 0}},
      {"F11", SDLK_F11, KMOD_NONE, {WindowKey::kToggleFullscreen, 0}},
      {"Shift+F11", SDLK_F11, kShift, {WindowKey::kToggleFullscreen, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The key's place matters only where the layout has no letter (below).
    const WindowKey got = TranslateKey(c.sym, SDL_SCANCODE_UNKNOWN, c.mod);
    EXPECT_EQ(got.kind, c.want.kind);
    EXPECT_EQ(got.code, c.want.code);
  }
}

// On a layout without Latin letters the key's place names the letter.
TEST(WindowKeys, LetterByItsPlaceWhenTheLayoutHasNone) {
  const SDL_Keycode cyrillic = 0x43E;  // the letter on the O key of a Russian layout
  EXPECT_EQ(TranslateKey(cyrillic, SDL_SCANCODE_O, KMOD_LALT), Ext(scan::AltLetter['O' - 'A']));
  EXPECT_EQ(TranslateKey(cyrillic, SDL_SCANCODE_O, KMOD_LCTRL), Char(15));
  // A layout's own Latin letter wins over the place: Z on the Y key of a German layout.
  EXPECT_EQ(TranslateKey(SDLK_z, SDL_SCANCODE_Y, KMOD_LCTRL), Char(26));
}

TEST(WindowKeys, TextWithCtrlOrAltIsNotTyped) {
  EXPECT_TRUE(platform::TextTyped(KMOD_NONE));
  EXPECT_TRUE(platform::TextTyped(KMOD_LSHIFT | KMOD_CAPS));
  EXPECT_FALSE(platform::TextTyped(KMOD_LCTRL));
  EXPECT_FALSE(platform::TextTyped(KMOD_LALT));
  EXPECT_TRUE(platform::TextTyped(KMOD_RALT | KMOD_MODE));  // AltGr
}

}  // namespace
