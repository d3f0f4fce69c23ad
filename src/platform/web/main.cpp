// The game in a browser page: the machine on the page's canvas, the play folder in the
// browser's IndexedDB, then the program as the desktop runs it.
//
// A page cannot count on its last moment: closing the tab is a quit that runs no code. So what
// the desktop saves on a quit, the game in progress as POSLEDNI.hra, is kept current here
// while the game waits for input, and every completed save is copied into the lasting storage
// before the program goes on.
#include <emscripten.h>

#include <span>
#include <string>
#include <vector>

#include "entry/program.h"
#include "formats/formats.h"
#include "formats/parse.h"
#include "movelog/log.h"
#include "platform/machine.h"
#include "platform/saved.h"
#include "platform/web/web_backend.h"
#include "shell/globals.h"

namespace {

constexpr const char* kPlayFolder = "/play";

// What the last game's file holds when it was last written: the game's records and board.
struct LastGame {
  std::vector<Integer> records;
  BoardImage board;
  bool operator==(const LastGame&) const = default;
};
LastGame g_written;

// At a poll of a waiting screen: the game as a quit would save it, written when it differs
// from the file written last. The move log's position is the screen's (the replay reads on
// from it), and stays; the game's file handle is left alone while a file is open on it.
void KeepLastGame() {
  Globals& g = G();
  if (!GameHasMoves() || g.FHra.IsOpen()) return;
  const std::int32_t position = g.Zaznam.Pos();
  g.Zaznam.Seek(0);
  LastGame now{ReadGameRecords(g.PoziceZaznam), CurrentBoard()};
  g.Zaznam.Seek(position);
  if (now == g_written) return;
  const bool saved = UlozHru(kLastGameName);
  g.Zaznam.Seek(position);
  if (saved) g_written = std::move(now);
}

}  // namespace

// The page's import: the reader's reason for refusing the bytes of a game (game != 0) or
// board file, "" when they are good.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zerviny_check_file(const Byte* bytes, int size,
                                                               int game) {
  static std::string reason;
  const std::span<const Byte> file(bytes, static_cast<std::size_t>(size));
  reason = game ? ParseGameFile(file).error : ParseBoardFile(file).error;
  return reason.c_str();
}

int main() {
  platform::MountStorage(kPlayFolder);
  platform::SetFileSavedHook([](const std::string&) { platform::PersistStorage(); });
  platform::StartMachine(platform::MakeWebBackend());
  platform::SetWaitingHook(KeepLastGame);
  const int code = RunGame(kPlayFolder);
  platform::SetWaitingHook(nullptr);
  platform::CurrentBackend().Close();
  // The end's removal of the move log reaches the lasting storage too.
  platform::PersistStorage();
  EM_ASM({ Module.zervinyEnded($0); }, code);
  return code;
}
