// Tests of the file layer: files that even the superuser cannot write, and a fixture that
// clears the file layer's injected faults afterwards.
#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// A file outside the test folder, in its parent, for the tests that nothing the game does
// reaches it; removed again at the end.
class Outside {
 public:
  Outside()
      : path_(std::filesystem::current_path().parent_path() /
              ("zerviny-outside-" + std::to_string(::getpid()) + "-" + std::to_string(count_++))) {}
  ~Outside() { std::filesystem::remove_all(path_); }
  Outside(const Outside&) = delete;
  Outside& operator=(const Outside&) = delete;

  void Write(const std::vector<unsigned char>& bytes) const {
    std::ofstream f(path_, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }
  void Write(const std::string& text) const {
    Write(std::vector<unsigned char>(text.begin(), text.end()));
  }
  bool Exists() const { return std::filesystem::exists(std::filesystem::symlink_status(path_)); }
  std::vector<unsigned char> Read() const {
    std::ifstream f(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  // The file's text, or "(none)".
  std::string Text() const {
    if (!Exists()) return "(none)";
    const std::vector<unsigned char> b = Read();
    return {b.begin(), b.end()};
  }
  // A link of that name in the test folder to this file.
  void LinkAs(const std::string& name) const { std::filesystem::create_symlink(path_, name); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  static inline int count_ = 0;
};
