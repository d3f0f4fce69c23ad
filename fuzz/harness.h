// What every fuzz target shares: a check that stops the run, a scratch directory that each
// input starts from empty, and a fresh program state for each input.
//
// The scratch directory is made on first use, one per process, under ZERVINY_FUZZ_TMP, else
// /dev/shm when it can be written (the loads and saves truncate and rewrite small files, which
// a disk file system makes many times slower), else TMPDIR, else /tmp; it is removed at a
// normal exit. An input enters it and the caller's directory is the current one again when
// the input returns, so libFuzzer's relative paths (corpus folders, -jobs logs) keep working.
// A crash ends the process inside the scratch directory: give libFuzzer an absolute
// -artifact_prefix, or the crash input is written there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace fuzz {

// Stops the run as a crash when ok is false.
inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// While it lives, the current directory is the process's scratch directory, emptied, and
// the program's state is fresh: globals, menu state, console capture, file-fault switches
// and a headless machine with no input.
class Input {
 public:
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
};

// Removes every entry of the current directory (the scratch directory only).
void EmptyDirectory();

// The names in the current directory, sorted.
std::vector<std::string> Listing();

std::vector<Byte> ReadFile(const std::string& name);
void WriteFile(const std::string& name, std::span<const Byte> bytes);

// Takes bytes from the front of an input; past the end it gives zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}
  Byte Next() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  // The bytes not taken yet.
  std::span<const Byte> Rest() const { return bytes_.subspan(std::min(at_, bytes_.size())); }

 private:
  std::span<const Byte> bytes_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
