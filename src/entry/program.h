// The main sequence. Returns the exit code; fatal ends arrive as Halt and are turned into
// their exit codes here as well, so tests can run the whole program in-process.
#pragma once
#include <string>

// The game's name for the game in progress when the window is closed (or the process told to
// stop): saved as an ordinary game file, which the load dialog lists.
constexpr const char* kLastGameName = "POSLEDNI";

// A game that a quit saves as kLastGameName: one with records in the log, on the board they
// were played on (the save dialog's own condition).
bool GameHasMoves();

// The program on the folder that the machine has open (the current directory).
int RunProgram();
// Where the message for a display that cannot be opened takes its reason from (the window
// library's words, one line); without it, or when it gives nothing, the message has none.
void SetDisplayFailureReason(std::string (*reason)());
// The program as the game binary runs it: the folder at path made, opened, checked and locked
// (TakeGameFolder, entry/folder.h) before the title, then RunProgram; the lock is released
// at the end.
int RunGame(const std::string& folder);
