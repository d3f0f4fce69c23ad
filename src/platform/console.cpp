/*
 * Writes text either into a memory buffer, once capturing has begun, or to standard error in the
 * colours of the current attribute. The attribute stays in force for later writes until it is set
 * again or reset.
 */
#include "platform/console.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/devices.h"

namespace platform {
namespace {
constexpr int kDefaultAttribute = 0x07;  // light grey on black
int g_attribute = kDefaultAttribute;
bool g_capturing = false;
std::string g_captured;

// The PC's colour order (blue, green, red bits) to the terminal's (red, green, blue bits).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Attribute 4Eh has foreground 14, bright with colour 6, giving 90 + 3 = 93, and background 4,
// giving 40 + 1 = 41. Bit 7 is dropped.
std::string AnsiColours(int attribute) {
  const int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
  std::string s = "\x1b[";
  s += std::to_string((fg & 8 ? 90 : 30) + kAnsiOfPc[fg & 7]);
  s += ';';
  s += std::to_string(40 + kAnsiOfPc[bg]);
  s += 'm';
  return s;
}
}  // namespace

void CaptureConsole() {
  g_capturing = true;
  g_captured.clear();
}
std::string CapturedConsole() {
  return g_captured;
}
int ConsoleAttribute() {
  return g_attribute;
}
void ResetConsole() {
  g_attribute = kDefaultAttribute;
}
}  // namespace platform

void TextAttr(int attribute) {
  platform::g_attribute = attribute & 0xFF;
}

void ConsoleWrite(std::string_view text, bool newline) {
  using namespace platform;
  if (g_capturing) {
    g_captured.append(text);
    if (newline) g_captured += '\n';
    return;
  }
  std::string out;
  const bool coloured = g_attribute != kDefaultAttribute && ::isatty(2);
  if (coloured) out += AnsiColours(g_attribute);
  out.append(text);
  // Colours are reset before the line end, so they do not carry into the next line.
  if (coloured) out += "\x1b[0m";
  if (newline) out += '\n';
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}
