// Feeds each input to the start of the program as the standard board file "Standart.pol".
// CtiStandart either takes the board the file holds, when the board reader accepts it, or
// starts with the built-in board and writes the damaged file anew with it; it never ends the
// program. The built-in board is the one CtiStandart makes in a directory without the file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "formats/parse.h"
#include "harness.h"
#include "platform/halt.h"
#include "shell/globals.h"

using fuzz::Check;

namespace {

constexpr const char* kStandard = "Standart.pol";

BoardImage Loaded() {
  const Globals& g = G();
  Check(g.Pole != nullptr);
  Check(g.MysCit.x2 == static_cast<Integer>(g.MysCit.x1 + 20));
  Check(g.Pole->cells.size() == static_cast<std::size_t>(g.PoleSirka) * g.PoleVyska);
  return CurrentBoard();
}

bool Read() {
  try {
    CtiStandart();
  } catch (const Halt&) {
    return false;
  }
  return true;
}

// The built-in board and the file written for it, from a start without the file.
struct BuiltIn {
  BoardImage board;
  std::vector<Byte> file;
};

const BuiltIn& TheBuiltIn() {
  static const BuiltIn built = [] {
    const fuzz::Input input;
    Check(Read());
    BuiltIn b{Loaded(), fuzz::ReadFile(kStandard)};
    Check(ParseBoardFile(b.file).value == b.board);
    return b;
  }();
  return built;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const Byte> bytes(data, size);
  const BuiltIn& builtIn = TheBuiltIn();
  const fuzz::Input input;
  fuzz::WriteFile(kStandard, bytes);
  Check(Read());
  Check(!G().FHra.IsOpen());
  const std::optional<BoardImage> parsed = ParseBoardFile(bytes).value;
  Check(Loaded() == (parsed ? *parsed : builtIn.board));
  // A good file is only read; a damaged one is made anew as the built-in board's. Nothing
  // else is left in the directory.
  Check(fuzz::ReadFile(kStandard) ==
        (parsed ? std::vector<Byte>(bytes.begin(), bytes.end()) : builtIn.file));
  Check(fuzz::Listing() == std::vector<std::string>{kStandard});
  return 0;
}
