// Board files (.pol), game files (.hra) and the standard board "Standart.pol".
#pragma once
#include <string>

#include "formats/parse.h"
#include "platform/types.h"

// A save writes a temporary file of a name that no entry has, and renames it over the
// target; a failed save removes it. The names a save tries in turn, attempt 0 to
// kSaveTempAttempts - 1: "ZV", this process's number in 6 hex digits, ".$$" and the attempt
// (no load dialog lists them).
constexpr int kSaveTempAttempts = 10;
std::string SaveTempName(int attempt);
// The one temporary name that earlier builds used for every save.
constexpr const char* kSaveTempName = "ZERVINY.$$$";
// Removes the temporary files that saves ended midway left behind: those of this process
// and of processes no longer running, and one of the earlier fixed name. Regular files only:
// a link of such a name stays, as does what it points to. Called once at start.
void RemoveStaleSaveFiles();

// The standard board's file.
constexpr const char* kStandardFile = "Standart.pol";

// Reads the standard board (creating it when missing, replacing it when damaged) and
// allocates Pole.
void CtiStandart();
// Writes the standard board file with the built-in 37-cell board, as a save does (a link of
// that name is replaced); leaves FHra open on it.
void ZapisStandart();
// The message of a standard board that cannot be created, without ending anything:
// ZapisStandart's, and the start's for a folder where no file can be made.
void SayCannotCreateStandard();
// 1 a file of that name can be opened, 0 it can be created (nothing is left behind),
// 2 unusable (also a name that a link, a directory or a FIFO holds).
Byte SouborType(const std::string& name);

// Saves the board under name + ".pol" and makes name the current board name; saves the game
// under name + ".hra". A save writes a temporary file and renames it over the target: false
// when a write, the close or the rename failed, or no temporary name was free (the old file
// is as it was). A folder where no file can be made ends the program with its message.
bool UlozPole(const std::string& name);
bool UlozHru(const std::string& name);

// Loads a game or a board (name without extension), after checking the whole file with
// ParseGameFile or ParseBoardFile (formats/parse.h). False when the file is damaged: nothing
// has changed. A file that cannot be opened is fatal. The caller releases nothing beforehand:
// a load replaces Pole only when the file is good.
bool LoadGame(const std::string& name);
bool LoadBoard(const std::string& name);

// The board in the program's state (Pole with its sizes, cell size and knob) as a board file
// would hold it.
BoardImage CurrentBoard();
