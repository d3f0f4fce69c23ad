// The message box and the input helpers.
#pragma once
#include <string>

// A modal two-line message with an OK button; restores the screen and sets the main menu's
// pointer range when it closes. Lines longer than 30 characters are cut.
void Zprava(const std::string& text1, const std::string& text2);
// Waits for a key: an ordinary key in upper case (a-z only), an extended key as its second code.
void ReadChar(char& ch);
// Polls until no mouse button is down (starting from the last poll's Stisk).
void VybyjStisk();
