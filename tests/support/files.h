// Tests of the file layer: files that even the superuser cannot write, and a fixture that
// clears the file layer's injected faults afterwards.
#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dosfs.h"
#include "support/fixture.h"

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
