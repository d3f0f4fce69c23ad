// The page's keys: a browser key press gives the codes the window gives for the same key.
#include "platform/web/dom_keys.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace platform {
namespace {

using scan::AltLetter;

struct Case {
  const char* code;  // KeyboardEvent.code
  const char* key;   // KeyboardEvent.key
  unsigned mods;
  DomKeyPress expected;
};

DomKeyPress Char(Byte c) {
  return {{WindowKey::kChar, c}, 0};
}
DomKeyPress Ext(Byte c) {
  return {{WindowKey::kExtended, c}, 0};
}
DomKeyPress Text(Byte c) {
  return {{}, c};
}

TEST(DomKeys, GiveTheWindowsCodes) {
  const Case cases[] = {
      {"Escape", "Escape", 0, Char(27)},
      {"Enter", "Enter", 0, Char(13)},
      {"NumpadEnter", "Enter", kDomNumLock, Char(13)},
      {"Backspace", "Backspace", 0, Char(8)},
      {"Tab", "Tab", 0, Char(9)},
      {"Tab", "Tab", kDomShift, Ext(scan::ShiftTab)},
      {"Space", " ", 0, Text(' ')},
      {"KeyH", "h", 0, Text('h')},
      {"KeyH", "H", kDomShift, Text('H')},
      {"Digit1", "+", 0, Text('+')},  // a Czech layout's top row
      {"KeyO", "o", kDomAlt, Ext(AltLetter['O' - 'A'])},
      {"KeyZ", "z", kDomCtrl, Char(26)},
      // QWERTZ: the letter is the layout's, as the window's symbol is.
      {"KeyY", "z", kDomCtrl, Char(26)},
      // A layout with no Latin letter there: the key's place.
      {"KeyA", "\xc3\xa5", kDomAlt, Ext(AltLetter[0])},
      // AltGr, reported with Ctrl and Alt, types its character.
      {"KeyQ", "@", kDomCtrl | kDomAlt | kDomAltGraph, Text('@')},
      {"ArrowUp", "ArrowUp", 0, Ext(scan::Up)},
      {"ArrowUp", "ArrowUp", kDomCtrl, Ext(scan::CtrlUp)},
      {"Delete", "Delete", 0, Ext(scan::Del)},
      {"PageDown", "PageDown", kDomCtrl, Ext(scan::CtrlPgDn)},
      {"Numpad8", "8", kDomNumLock, Text('8')},
      {"Numpad8", "ArrowUp", 0, Ext(scan::Up)},
      {"NumpadDecimal", "Delete", 0, Ext(scan::Del)},
      {"F1", "F1", 0, Ext(scan::F1)},
      {"F10", "F10", 0, Ext(scan::F10)},
      {"F1", "F1", kDomShift, Ext(scan::ShiftF1)},
      {"F2", "F2", kDomCtrl, Ext(scan::CtrlF1 + 1)},
      {"F1", "F1", kDomAlt, Ext(scan::AltF1)},
      {"Enter", "Enter", kDomAlt, {{WindowKey::kToggleFullscreen, 0}, 0}},
      {"F10", "F10", kDomCtrl, {{WindowKey::kTogglePointer, 0}, 0}},
      // Keys the program does not read.
      {"ShiftLeft", "Shift", kDomShift, {}},
      {"F11", "F11", 0, {}},
  };
  for (const Case& c : cases) {
    const DomKeyPress got = TranslateDomKey(c.code, c.key, c.mods);
    EXPECT_EQ(got, c.expected) << c.code << " " << c.key << " mods " << c.mods << ": kind "
                               << got.key.kind << " code " << int(got.key.code) << " text "
                               << int(got.text);
  }
}

}  // namespace
}  // namespace platform
