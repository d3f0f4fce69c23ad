/*
 * Moves the process into one scratch directory while an Input lives, and back to the caller's
 * directory afterwards. The constructor remembers where the caller was, enters and empties the
 * scratch directory, then resets the program state. The destructor resets the globals while still
 * inside, then goes back. The file helpers take relative names, so they reach the scratch
 * directory only between those two points. g_home has room for a single directory, so two Inputs
 * must not overlap.
 */
#include "harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "shell/globals.h"
#include "shell/menu_state.h"

namespace fuzz {
namespace {

std::string g_dir;  // the scratch directory, once made
int g_home = -1;    // the caller's directory while an input runs
bool g_registered = false;

bool Writable(const char* dir) {
  struct stat st;
  return dir != nullptr && *dir != '\0' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(dir, W_OK | X_OK) == 0;
}

std::string Root() {
  // Writable rejects null and empty strings, so an unset variable simply falls through to the next
  // candidate.
  if (const char* own = std::getenv("ZERVINY_FUZZ_TMP"); Writable(own)) return own;
  if (Writable("/dev/shm")) return "/dev/shm";
  if (const char* tmp = std::getenv("TMPDIR"); Writable(tmp)) return tmp;
  return "/tmp";
}

void RemoveScratch() {
  if (g_dir.empty()) return;
  const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // EmptyDirectory deletes whatever the current directory holds, so it may run only once this
  // chdir has succeeded.
  if (::chdir(g_dir.c_str()) == 0) {
    EmptyDirectory();
    if (home >= 0 && ::fchdir(home) != 0) std::abort();
  }
  if (home >= 0) ::close(home);
  ::rmdir(g_dir.c_str());
  g_dir.clear();
}

const std::string& Scratch() {
  if (g_dir.empty()) {
    // mkdtemp overwrites the six X's in place, so path holds the real name only after the call.
    std::string path = Root() + "/zerviny-fuzz-XXXXXX";
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    g_dir = path;
    if (!g_registered) std::atexit(RemoveScratch);
    g_registered = true;
  }
  return g_dir;
}

}  // namespace

Input::Input() {
  g_home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_home < 0 || ::chdir(Scratch().c_str()) != 0) std::abort();
  // The files of the last input are gone: a file it saved or left behind cannot change how
  // this one is read, whatever name it has.
  EmptyDirectory();
  ResetGlobals();
  ResetMenuState();
  dos::testing::ClearFaults();
  platform::CaptureConsole();
  platform::StartHeadless(platform::Script{});
}

Input::~Input() {
  // The log and the board files are closed before their directory is left.
  ResetGlobals();
  if (::fchdir(g_home) != 0) std::abort();
  ::close(g_home);
  g_home = -1;
}

void EmptyDirectory() {
  for (const std::string& name : Listing()) {
    // lstat does not follow symbolic links, so a link to a directory is itself unlinked and its
    // target stays untouched.
    struct stat st;
    if (::lstat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      ::rmdir(name.c_str());
    else
      ::unlink(name.c_str());
  }
}

std::vector<std::string> Listing() {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(".")) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(dir);
  }
  // readdir promises no order; sorting lets callers compare two listings with ==.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Byte> ReadFile(const std::string& name) {
  // A file that cannot be opened reads as an empty vector, just like an empty file.
  std::ifstream f(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& name, std::span<const Byte> bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(f));
}

}  // namespace fuzz
