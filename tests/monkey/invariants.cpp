// What must hold after every event:
//   - the scratch folder's parents hold nothing but the way down to the game's folder, and
//     the game's folder holds nothing but the move log and board and game files;
//   - a file saved holds what the program held when it was saved, parses as its kind, and a
//     saved file never disappears;
//   - the move log is a starting hole followed by legal jumps, its position is within it and
//     the board is the full board with the log applied up to the position (peg count
//     included); the replay's working board is the same log applied up to some move.
// The "+-" button of the editor fills or clears the board and keeps the log, as the game
// has always done: from then on the board is not compared with the log until the two agree
// again, and a game saved meanwhile may hold a log that does not lead to its board.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "formats/parse.h"
#include "monkey.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "shell/globals.h"
#include "shell/menu_state.h"

namespace monkey {
namespace {

template <class... T>
std::string Str(const T&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWith(const std::string& s, const char* end) {
  const std::string e = end;
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

struct Entry {
  std::string name;
  std::uint64_t ino = 0;
  bool regular = false;
};

// The entries of a folder, without asking each for its status.
std::vector<Entry> List(const std::string& dir) {
  std::vector<Entry> out;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return out;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    Entry entry{name, e->d_ino, e->d_type == DT_REG};
    struct stat st;
    if (e->d_type == DT_UNKNOWN && ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
      entry.regular = S_ISREG(st.st_mode);
    out.push_back(entry);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

std::vector<Byte> ReadAll(const std::string& name) {
  std::vector<Byte> out;
  const int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return out;
  Byte buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(fd);
  return out;
}

constexpr const char* kLogName = "zaznam.dat";

bool IsPalette7Changed() {
  return platform::PaletteRegisters()[7] == 55;
}

// The game's own files; everything else in its folder is a fault.
bool IsGameFile(const std::string& lower) {
  return EndsWith(lower, ".pol") || EndsWith(lower, ".hra");
}

std::uint64_t Fold(std::uint64_t h, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 1099511628211ull;
  }
  return h;
}

BoardImage ImageOf(const Snapshot& s, bool asBoardFile) {
  BoardImage img;
  img.width = static_cast<Byte>(s.w);
  img.height = static_cast<Byte>(s.h);
  img.cellSize = static_cast<Byte>(s.size);
  img.knob = static_cast<Integer>(s.knob);
  img.cells = s.cells;
  // A board file keeps the shape only: every cell of the board is written as 1.
  if (asBoardFile)
    for (Byte& c : img.cells) c = c != 0 ? 1 : 0;
  return img;
}

std::string Cells(const std::vector<Byte>& cells, int w) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i % static_cast<std::size_t>(w) == 0) out += i == 0 ? "" : "/";
    out += ".o_?"[std::min<int>(cells[i], 3)];
  }
  return out;
}

}  // namespace

std::string ReplayLog(int w, int h, const std::vector<Integer>& records, std::size_t upto,
                      std::vector<Byte>& cells) {
  const int n = w * h;
  for (Byte& c : cells) c = c != 0 ? 1 : 0;
  if (records.empty()) return upto == 0 ? "" : "the position lies beyond the log";
  std::vector<Byte> b = cells;
  auto at = [&](int i) -> Byte& { return b[static_cast<std::size_t>(i - 1)]; };
  const int hole = records[0];
  if (hole < 1 || hole > n) return Str("record 0, the starting hole, is cell ", hole);
  if (at(hole) != 1) return Str("record 0 empties cell ", hole, ", which holds no peg");
  if (upto == 0) cells = b;
  at(hole) = 2;
  if (upto == 1) cells = b;
  std::size_t k = 1;
  for (; k + 1 < records.size(); k += 2) {
    const int from = records[k], to = records[k + 1];
    if (from < 1 || from > n || to < 1 || to > n)
      return Str("records ", k, "-", k + 1, " name cells ", from, " and ", to);
    const int fx = (from - 1) % w + 1, fy = (from - 1) / w + 1;
    const int tx = (to - 1) % w + 1, ty = (to - 1) / w + 1;
    const bool inLine =
        (fy == ty && std::abs(tx - fx) == 2) || (fx == tx && std::abs(ty - fy) == 2);
    const int over = ((fy + ty) / 2 - 1) * w + (fx + tx) / 2;
    if (!inLine || at(from) != 1 || at(over) != 1 || at(to) != 2)
      return Str("records ", k, "-", k + 1, " (", fx, ",", fy, ")->(", tx, ",", ty,
                 ") are no legal jump on ", Cells(b, w));
    at(from) = 2;
    at(over) = 2;
    at(to) = 1;
    if (upto == k + 2) cells = b;
  }
  if (k < records.size()) return Str("the log ends in half a move (", records.size(), " records)");
  if (upto > records.size()) return "the position lies beyond the log";
  if (upto != 0 && upto % 2 == 0) return Str("the position ", upto, " lies inside a move");
  return "";
}

void Checker::Begin(const std::filesystem::path& root, const std::filesystem::path& work,
                    const std::filesystem::path& home) {
  root_ = root;
  work_ = work;
  home_ = home;
  outsideBefore_.clear();
  for (const std::string& dir : {std::string("/"), home_.string()})
    for (const Entry& e : List(dir)) outsideBefore_.push_back(dir + "/" + e.name);
  way_[0] = root.string();
  way_[1] = (root / "d1").string();
  way_[2] = (root / "d1" / "d2").string();
  for (int i = 0; i < 3; ++i) {
    struct stat st {};
    ::stat(way_[i].c_str(), &st);
    wayTimes_[i] = st.st_mtim;
  }
}

void Checker::BeginSession() {
  lastPlusMinus_ = false;
  suspended_ = false;
  last_ = Snapshot{};
}

std::string Checker::BesideFolder() {
  // The scratch folder is root/d1/d2/work: a name that climbs out of the game's folder by up
  // to three levels lands beside one of these. A folder's time of change moves with every
  // entry made or removed in it; only then is it listed.
  for (int i = 0; i < 3; ++i) {
    struct stat st;
    if (::stat(way_[i].c_str(), &st) != 0) return Str("the folder ", way_[i], " is gone");
    if (st.st_mtim.tv_sec == wayTimes_[i].tv_sec && st.st_mtim.tv_nsec == wayTimes_[i].tv_nsec)
      continue;
    const char* only = i == 0 ? "d1" : i == 1 ? "d2" : "work";
    for (const Entry& e : List(way_[i]))
      if (e.name != only)
        return Str("a file appeared outside the game's folder: ", way_[i], "/", e.name);
    return Str("the folder ", way_[i], " changed");
  }
  return "";
}

std::string Checker::OutsideFolder() {
  if (std::string e = BesideFolder(); !e.empty()) return e;
  // An absolute name, or one relative to where the monkey was started.
  for (const std::string& dir : {std::string("/"), home_.string()})
    for (const Entry& e : List(dir)) {
      const std::string path = dir + "/" + e.name, lower = Lower(e.name);
      if (!IsGameFile(lower) && !EndsWith(lower, ".dat") && !EndsWith(lower, ".$$$")) continue;
      if (std::find(outsideBefore_.begin(), outsideBefore_.end(), path) == outsideBefore_.end())
        return Str("a file appeared outside the game's folder: ", path);
    }
  return "";
}

std::string Checker::AfterEvent(Screen previous, Screen now) {
  if (std::string e = CheckFolder(previous); !e.empty()) return e;
  if (std::string e = CheckState(now); !e.empty()) return e;
  if (std::string e = CheckLoaded(previous); !e.empty()) return e;
  last_ = now_;
  last_.suspended = suspended_;
  digest_ = Fold(digest_, static_cast<std::uint64_t>(now_.position));
  digest_ = Fold(digest_, now_.records.size());
  for (Byte c : now_.cells) digest_ = Fold(digest_, c);
  return "";
}

std::string Checker::CheckFolder(Screen previous) {
  // Files are written by the events of the save dialog and its overwrite question: after
  // those, and now and then, everywhere a name could reach; after every event, beside the
  // folder.
  const bool saving = previous == Screen::kSave || previous == Screen::kOverwrite;
  ++checks_;
  if (std::string e = saving || checks_ % 1024 == 0 ? OutsideFolder() : BesideFolder(); !e.empty())
    return e;
  Globals& g = G();
  // The state as it is now, for the files saved since the last check.
  now_ = Snapshot{};
  if (g.Pole != nullptr) {
    now_.w = g.PoleSirka;
    now_.h = g.PoleVyska;
    now_.size = g.Velikost;
    now_.knob = g.MysCit.x1;
    now_.cells = g.Pole->cells;
    now_.position = g.PoziceZaznam;
  }
  // The move log, straight from the disk.
  log_.clear();
  const int fd = ::open(kLogName, O_RDONLY);
  logExists_ = fd >= 0;
  if (logExists_) {
    std::vector<Byte> bytes;
    Byte buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
      bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(fd);
    if (bytes.size() % 2 != 0) return Str("the move log has ", bytes.size(), " bytes");
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      log_.push_back(static_cast<Integer>(bytes[i] | (bytes[i + 1] << 8)));
  }
  now_.records = log_;
  const bool menuRunning = IsPalette7Changed();
  if (menuRunning && !logExists_) return "the move log zaznam.dat is missing";
  if (!menuRunning && logExists_) return "a move log zaznam.dat exists before the menu has started";
  if (menuRunning && !g.Zaznam.IsOpen()) return "the move log is not open";

  // The folder's entries: listed when its time of change has moved, and also where files
  // are written (the save dialog; the standard board and the log at the start), since two
  // changes within one tick of the file system's clock leave the same time.
  struct stat dir;
  if (::stat(".", &dir) != 0) return "the game's folder is gone";
  const bool moved =
      dir.st_mtim.tv_sec != folderTime_.tv_sec || dir.st_mtim.tv_nsec != folderTime_.tv_nsec;
  if (!moved && !saving && previous != Screen::kTitle && checks_ % 64 != 0) return "";
  folderTime_ = dir.st_mtim;
  std::vector<std::pair<std::string, bool>> changed;
  std::vector<std::string> present;
  for (const Entry& e : List(".")) {
    const std::string lower = Lower(e.name);
    if (!e.regular) return Str("not a plain file in the game's folder: ", e.name);
    if (lower == kLogName) continue;
    if (!IsGameFile(lower)) return Str("an unexpected file in the game's folder: ", e.name);
    present.push_back(e.name);
    // A save replaces the file, so a file saved has a new inode; where files are written, and
    // now and then, each is asked for its size and time as well.
    const auto it = files_.find(e.name);
    if (it != files_.end() && it->second.ino == e.ino && !saving && checks_ % 64 != 0) continue;
    struct stat st;
    if (::stat(e.name.c_str(), &st) != 0) return Str("cannot read the status of ", e.name);
    const Seen seen{static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                    static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    if (it == files_.end() || it->second.ino != seen.ino || it->second.size != seen.size ||
        it->second.mtime != seen.mtime) {
      files_[e.name] = seen;
      changed.emplace_back(e.name, EndsWith(lower, ".hra"));
    }
  }
  // Both in the order of names: the files known are all still there.
  if (files_.size() != present.size()) {
    auto it = present.begin();
    for (const auto& [name, seen] : files_) {
      if (it == present.end() || *it != name) return Str("the saved file ", name, " disappeared");
      ++it;
    }
  }
  for (const auto& [name, game] : changed) {
    if (std::string e = CheckSaved(name, ReadAll(name), game); !e.empty()) return e;
    // The standard board that the first start writes is no save.
    if (previous != Screen::kTitle) ++(game ? milestones_.gamesSaved : milestones_.boardsSaved);
  }
  return "";
}

namespace {

// What keeps a saved game's records from leading to its board, or "".
std::string ReplayProblem(const GameImage& img) {
  std::vector<Byte> cells = img.board.cells;
  std::string e =
      ReplayLog(img.board.width, img.board.height, img.records, img.records.size(), cells);
  if (e.empty() && cells != img.board.cells) e = "its records do not lead to its board";
  return e;
}

}  // namespace

std::string Checker::CheckSaved(const std::string& name, const std::vector<Byte>& bytes,
                                bool game) {
  if (game) {
    const Parsed<GameImage> p = ParseGameFile(bytes);
    if (!p.value) return Str("the saved game ", name, " does not load back: ", p.error);
    const GameImage& img = *p.value;
    auto holds = [&](const Snapshot& s) {
      if (s.cells.empty() || s.position > static_cast<int>(s.records.size())) return false;
      const std::vector<Integer> upto(s.records.begin(), s.records.begin() + s.position);
      return img.records == upto && img.board == ImageOf(s, false);
    };
    if (!holds(last_) && !holds(now_))
      return Str("the saved game ", name, " holds ", img.records.size(), " records and board ",
                 Cells(img.board.cells, img.board.width), ", the program ", now_.position, " and ",
                 Cells(now_.cells, std::max(now_.w, 1)));
    const std::string e = ReplayProblem(img);
    if (!e.empty() && !last_.suspended && !suspended_)
      return Str("the saved game ", name, " does not replay: ", e);
    return "";
  }
  const Parsed<BoardImage> p = ParseBoardFile(bytes);
  if (!p.value) return Str("the saved board ", name, " does not load back: ", p.error);
  if (*p.value != ImageOf(last_, true) && *p.value != ImageOf(now_, true))
    return Str("the saved board ", name, " is ", Cells(p.value->cells, p.value->width),
               ", the program's ", Cells(now_.cells, std::max(now_.w, 1)));
  const std::string stem = name.substr(0, name.size() - 4);
  if (Lower(stem) != Lower(G().AktualniNazevPole))
    return Str("the board was saved as ", name, " but the board's name is now ",
               G().AktualniNazevPole);
  return "";
}

bool Checker::Following() const {
  return !suspended_ && MS().PlusMinus == lastPlusMinus_;
}

std::string Checker::CheckState(Screen now) {
  Globals& g = G();
  if (g.Pole == nullptr) return "";
  const int w = g.PoleSirka, h = g.PoleVyska;
  if (w < 3 || w > 15 || h < 3 || h > 15) return Str("the board is ", w, " x ", h);
  if (g.Pole->cells.size() != static_cast<std::size_t>(w * h))
    return Str("the board block holds ", g.Pole->cells.size(), " cells for ", w, " x ", h);
  for (Byte c : g.Pole->cells)
    if (c > 2) return Str("a cell holds code ", int{c});
  if (g.Velikost < 25 || g.Velikost > 75) return Str("the cell size is ", int{g.Velikost});
  if (g.MysCit.x1 < 148 || g.MysCit.x1 > 217 || g.MysCit.x2 != g.MysCit.x1 + 20)
    return Str("the sensitivity knob spans ", g.MysCit.x1, "..", g.MysCit.x2);
  const int p = g.PoziceZaznam, len = static_cast<int>(log_.size());
  if (p < 0 || p > len) return Str("PoziceZaznam is ", p, " in a log of ", len, " records");
  if (p % 2 == 0 && p != 0) return Str("PoziceZaznam is ", p, ", inside a move");
  if (!g.ZmenaPole && g.HraPoprve != (p == 0))
    return Str("HraPoprve is ", g.HraPoprve, " at position ", p);

  if (MS().PlusMinus != lastPlusMinus_) {
    lastPlusMinus_ = MS().PlusMinus;
    suspended_ = true;
  }
  // An edited board restarts the game when it is next played; until then it has nothing to
  // do with the log.
  if (g.ZmenaPole) return "";
  std::vector<Byte> cells = g.Pole->cells;
  std::string e = ReplayLog(w, h, log_, static_cast<std::size_t>(p), cells);
  if (e.empty() && cells != g.Pole->cells)
    e = Str("the board ", Cells(g.Pole->cells, w), " is not the log's position ", Cells(cells, w));
  if (e.empty()) {
    int pegs = 0, holes = 0;
    for (Byte c : g.Pole->cells) {
      pegs += c == 1;
      holes += c != 0;
    }
    if (pegs != holes - (p + 1) / 2)
      e = Str(pegs, " pegs on ", holes, " holes after ", (p + 1) / 2, " pegs taken");
  }
  if (suspended_) {
    if (e.empty()) suspended_ = false;
    return "";
  }
  if (!e.empty()) {
    // A game saved while the two disagreed, loaded again. Only a saved game that disagrees
    // itself excuses it: one that agrees, saved just now, says nothing of the log on disk.
    for (const auto& [name, seen] : files_) {
      if (!EndsWith(Lower(name), ".hra")) continue;
      const Parsed<GameImage> f = ParseGameFile(ReadAll(name));
      if (!f.value) continue;
      Snapshot s = now_;
      s.records.resize(static_cast<std::size_t>(p));
      if (f.value->records == s.records && f.value->board == ImageOf(now_, false) &&
          !ReplayProblem(*f.value).empty()) {
        suspended_ = true;
        return "";
      }
    }
    return e;
  }
  // The replay's working board: the full board, the starting hole and some moves of the log.
  const std::vector<Byte>& ii = MS().PoleII;
  if ((now == Screen::kReplay || now == Screen::kOverview) &&
      ii.size() == static_cast<std::size_t>(w * h) && !log_.empty()) {
    for (std::size_t upto = 1; upto <= log_.size(); upto += 2) {
      std::vector<Byte> b = g.Pole->cells;
      if (ReplayLog(w, h, log_, upto, b).empty() && b == ii) return "";
    }
    return Str("the replay's board ", Cells(ii, w), " is no position of the log");
  }
  return "";
}

std::string Checker::CheckLoaded(Screen previous) {
  if (previous == Screen::kLoad && !now_.cells.empty()) {
    if (now_.cells != last_.cells || now_.records != last_.records || now_.w != last_.w ||
        now_.h != last_.h)
      ++(G().ZmenaPole ? milestones_.boardsLoaded : milestones_.gamesLoaded);
  }
  if (previous == Screen::kSolver && now_.records.size() > last_.records.size() &&
      now_.position == last_.position)
    ++milestones_.solverLines;
  return "";
}

std::string Checker::AtSessionEnd(bool returned, int code) {
  Globals& g = G();
  if (!returned) return "the script ran out: the program did not end on the quit request";
  if (code != 0) return Str("the program ended with exit code ", code);
  const std::string console = platform::CapturedConsole();
  if (!console.empty()) return Str("the program wrote to the console: ", console);
  if (g.Pole != nullptr) return "the board is still allocated after the end";
  if (g.Zaznam.IsOpen()) return "the move log is still open after the end";
  for (const Entry& e : List("."))
    if (Lower(e.name) == "zaznam.dat") return "the move log zaznam.dat is left behind";
  if (g.UkonciProgram) ++milestones_.quitConfirmed;
  // A quit request during a game with moves saves it as POSLEDNI.hra first: the file holds
  // the game as the last events left it.
  for (const Entry& e : List(".")) {
    if (Lower(e.name) != "posledni.hra") continue;
    struct stat st;
    if (::stat(e.name.c_str(), &st) != 0) return Str("cannot read the status of ", e.name);
    const Seen seen{static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                    static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    const auto it = files_.find(e.name);
    if (it != files_.end() && it->second.ino == seen.ino && it->second.size == seen.size &&
        it->second.mtime == seen.mtime)
      continue;
    if (g.UkonciProgram) return "POSLEDNI.hra was written although the player quit";
    files_[e.name] = seen;
    if (std::string err = CheckSaved(e.name, ReadAll(e.name), true); !err.empty()) return err;
    ++milestones_.gamesSaved;
  }
  return OutsideFolder();
}

}  // namespace monkey
