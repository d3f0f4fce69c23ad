// Where the game keeps its files: the user's data folder, or the folder given with --dir;
// made when missing, and held by one copy of the game at a time.
#pragma once
#include <string>

// The lock file beside the move log. Not an 8.3 name, so the game's own file operations can
// never open, list, replace or remove it.
constexpr const char* kLockFileName = "zerviny.lock";

// The data folder: XDG_DATA_HOME/zerviny when that is an absolute path, else
// HOME/.local/share/zerviny. Arguments as getenv gives them (null when unset).
std::string DataFolder(const char* xdgDataHome, const char* home);

// Makes the folder at path and every missing folder above it, each with mode 0700 (the umask
// applies); an existing folder is left as it is. 0, or the system's error number.
int MakeFolder(const std::string& path);

// Makes path (MakeFolder), opens it as the game's folder (dos::OpenFolder), checks that files
// can be made in it and takes its lock, in that order: nothing in it is touched until the
// lock is held. 0, or the exit code 1 once the reason is on the console: for a folder that
// cannot be written, the message the game gives when it cannot make its files and then a
// line with the path and the system's reason; for a folder that another copy holds, one line.
// The lock lasts until ReleaseGameFolder (or the process's end).
int TakeGameFolder(const std::string& path);
void ReleaseGameFolder();
