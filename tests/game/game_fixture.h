// Boards for the rule and log tests, written as rows: 'X' a peg, 'o' an empty hole, '.' no
// cell.
#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "shell/globals.h"
#include "support/fixture.h"

inline void SetBoard(const std::vector<std::string>& rows, Byte cellSize = 25) {
  Globals& g = G();
  if (g.Pole != nullptr) DisposePole();
  g.PoleVyska = static_cast<Byte>(rows.size());
  g.PoleSirka = static_cast<Byte>(rows[0].size());
  g.Velikost = cellSize;
  NewPole();
  for (int y = 1; y <= g.PoleVyska; ++y)
    for (int x = 1; x <= g.PoleSirka; ++x) {
      const char c = rows[y - 1][x - 1];
      Cell(x, y) = c == 'X' ? 1 : c == 'o' ? 2 : 0;
    }
}

inline std::vector<std::string> BoardRows() {
  std::vector<std::string> rows;
  for (int y = 1; y <= G().PoleVyska; ++y) {
    std::string row;
    for (int x = 1; x <= G().PoleSirka; ++x) row += ".Xo"[Cell(x, y)];
    rows.push_back(row);
  }
  return rows;
}

// Sets or clears the immutable attribute, which keeps even the superuser from writing.
inline bool SetImmutable(const std::string& name, bool on) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// HeadlessTest that also clears the file layer's injected faults and any immutable file.
class FileLayerTest : public HeadlessTest {
 protected:
  void TearDown() override {
    dos::testing::ClearFaults();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec))
      if (e.is_regular_file(ec)) SetImmutable(e.path().string(), false);
    HeadlessTest::TearDown();
  }
  // Makes a file that may be read but not written, also for the superuser; false when this
  // file system cannot (the test is then skipped).
  static bool MakeReadOnly(const std::string& name) {
    ::chmod(name.c_str(), 0444);
    if (::geteuid() != 0) return true;
    return SetImmutable(name, true);
  }
};
