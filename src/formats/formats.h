// Board files (.pol), game files (.hra) and the standard board "Standart.pol".
#pragma once
#include <string>

#include "platform/types.h"

// The temporary file a save writes in the current directory before renaming it over the
// target; a failed save removes it.
constexpr const char* kSaveTempName = "ZERVINY.$$$";

// Reads the standard board (creating it when missing) and allocates Pole.
void CtiStandart();
// Writes the standard board file with the built-in 37-cell board; leaves FHra open on it.
void ZapisStandart();
// 1 a file of that name can be opened, 0 it can be created (nothing is left behind),
// 2 unusable.
Byte SouborType(const std::string& name);

// Saves the board under name + ".pol" and makes name the current board name; saves the game
// under name + ".hra". A save writes a temporary file and renames it over the target: false
// when a write or close failed (the old file is as it was).
bool UlozPole(const std::string& name);
bool UlozHru(const std::string& name);

// Loads a game or a board (name without extension), after checking the whole file with
// ParseGameFile or ParseBoardFile (formats/parse.h). False when the file is damaged: nothing
// has changed. A file that cannot be opened is fatal. The caller releases nothing beforehand:
// a load replaces Pole only when the file is good.
bool LoadGame(const std::string& name);
bool LoadBoard(const std::string& name);
