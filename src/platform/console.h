// The text console used once the graphics device is closed (and for run-time error reports).
// Lines go to standard error; the colour attribute is shown with terminal colours only when
// standard error is a terminal. Tests capture the text instead.
#pragma once
#include <string>
#include <string_view>

// Sets the attribute of later writes (high nibble background, low nibble foreground; 4Eh is
// yellow on red). Called by the fatal file messages.
void TextAttr(int attribute);
// Writes text, with a line end when newline is true.
void ConsoleWrite(std::string_view text, bool newline);

namespace platform {
// Starts collecting console output in memory instead of writing it to standard error.
void CaptureConsole();
// The text collected since CaptureConsole (attributes are not included).
std::string CapturedConsole();
// The attribute in force (for tests of the fatal messages).
int ConsoleAttribute();
}  // namespace platform
