#include "entry/folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "formats/formats.h"
#include "movelog/log.h"
#include "platform/console.h"
#include "platform/dosfs.h"

namespace {

constexpr int kDefaultAttribute = 0x07;

// One line of the game's own on the terminal, with the system's reason when there is one.
void Say(const std::string& text, int err = 0) {
  TextAttr(kDefaultAttribute);
  ConsoleWrite("ZERVINY: " + text + (err != 0 ? std::string(": ") + std::strerror(err) : ""), true);
}

// What the game says when it cannot make the first file it needs: the standard board when
// there is none it can read, else the move log.
void SayCannotMakeFiles() {
  dos::File standard;
  if (standard.Open(kStandardFile, 1, dos::Access::ReadOnly) != 0) {
    SayCannotCreateStandard();
  } else {
    standard.TryClose();
    SayCannotCreateLog();
  }
}

}  // namespace

std::string DataFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/zerviny";
  return std::string(home != nullptr ? home : "") + "/.local/share/zerviny";
}

int MakeFolder(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  // The folders above first, from the top down.
  const std::size_t end = path.find_last_not_of('/');
  const std::size_t slash = end == std::string::npos ? std::string::npos : path.rfind('/', end);
  if (slash != std::string::npos && slash > 0) {
    if (const int err = MakeFolder(path.substr(0, slash)); err != 0) return err;
  }
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

int TakeGameFolder(const std::string& path) {
  if (const int err = MakeFolder(path); err != 0) {
    Say("slozku " + path + " nelze vytvorit", err);
    return 1;
  }
  if (const int err = dos::OpenFolder(path); err != 0) {
    Say("slozku " + path + " nelze otevrit", err);
    return 1;
  }
  if (const int err = dos::CheckFolderWritable(); err != 0) {
    SayCannotMakeFiles();
    Say("do slozky " + path + " nelze zapisovat", err);
    return 1;
  }
  const int err = dos::LockFolder(kLockFileName);
  if (err == EWOULDBLOCK) {
    Say("ve slozce " + path + " uz hra bezi");
    return 1;
  }
  if (err != 0) {
    Say("slozku " + path + " nelze zamknout", err);
    return 1;
  }
  return 0;
}

void ReleaseGameFolder() {
  dos::UnlockFolder();
}
