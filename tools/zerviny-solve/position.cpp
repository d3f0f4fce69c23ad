#include "position.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "formats/parse.h"

namespace solve_cli {

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// The whole file at path. Only a regular file is read: a link the user names is followed, but
// a folder, a FIFO or a device is refused after one look (O_NONBLOCK keeps the open of a FIFO
// from waiting for a writer). Its size is checked before anything is read, and no more than
// max + 1 bytes are ever read, so a file that grows meanwhile is refused too.
std::optional<std::vector<Byte>> ReadAll(const std::string& path, std::size_t max,
                                         std::string& error) {
  const Descriptor f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.fd < 0) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
    return std::nullopt;
  }
  const auto tooLong = [&](const std::string& size) {
    error = path + ": file too long: " + size + " bytes, at most " + std::to_string(max);
    return std::nullopt;
  };
  if (static_cast<std::uintmax_t>(st.st_size) > max) return tooLong(std::to_string(st.st_size));
  std::vector<Byte> bytes(max + 1);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(f.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path;
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > max) return tooLong("more than " + std::to_string(max));  // it grew meanwhile
  bytes.resize(got);
  return bytes;
}

solver::WorkingBoard FromImage(const BoardImage& img) {
  return solver::WorkingBoard::FromCells(img.width, img.height, img.cells);
}

}  // namespace

std::optional<solver::WorkingBoard> FromText(const std::string& rows, std::string& error) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = rows.find('/', from);
    lines.push_back(rows.substr(from, slash == std::string::npos ? slash : slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  const std::size_t w = lines.front().size(), h = lines.size();
  if (w < 1 || w > solver::kMaxSide || h > solver::kMaxSide) {
    error = "board text: width and height must be within 1..15";
    return std::nullopt;
  }
  std::vector<Byte> cells;
  for (const std::string& line : lines) {
    if (line.size() != w) {
      error = "board text: rows of different lengths";
      return std::nullopt;
    }
    for (char c : line) {
      if (c == '.')
        cells.push_back(0);
      else if (c == 'o')
        cells.push_back(1);
      else if (c == '_')
        cells.push_back(2);
      else {
        // A character that cannot be shown is named by its code, so the message stays one line.
        const auto code = static_cast<unsigned char>(c);
        error = std::isprint(code) != 0
                    ? std::string("board text: unknown cell '") + c + "' (use '.', 'o' or '_')"
                    : "board text: unknown cell code " + std::to_string(code) +
                          " (use '.', 'o' or '_')";
        return std::nullopt;
      }
    }
  }
  return solver::WorkingBoard::FromCells(static_cast<Byte>(w), static_cast<Byte>(h), cells);
}

std::optional<solver::WorkingBoard> FromGameFile(const std::string& path, std::string& error) {
  const auto bytes = ReadAll(path, kMaxGameFileSize, error);
  if (!bytes) return std::nullopt;
  const Parsed<GameImage> game = ParseGameFile(*bytes);
  if (!game.value) {
    error = path + ": " + game.error;
    return std::nullopt;
  }
  return FromImage(game.value->board);
}

std::optional<solver::WorkingBoard> FromBoardFile(const std::string& path, int x, int y,
                                                  std::string& error) {
  const auto bytes = ReadAll(path, kMaxBoardFileSize, error);
  if (!bytes) return std::nullopt;
  Parsed<BoardImage> board = ParseBoardFile(*bytes);
  if (!board.value) {
    error = path + ": " + board.error;
    return std::nullopt;
  }
  BoardImage& img = *board.value;
  for (Byte& c : img.cells)
    if (c != 0) c = 1;  // the full board: every hole holds a peg
  const int w = img.width, h = img.height;
  if (x < 1 || x > w || y < 1 || y > h ||
      img.cells[static_cast<std::size_t>((y - 1) * w + x - 1)] == 0) {
    error = "hole " + std::to_string(x) + "," + std::to_string(y) + " is not a hole of the board";
    return std::nullopt;
  }
  img.cells[static_cast<std::size_t>((y - 1) * w + x - 1)] = 2;
  return FromImage(img);
}

}  // namespace solve_cli
