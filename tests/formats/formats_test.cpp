/*
 * Drives board and game saving and loading against real files in a test folder and checks three
 * things: the bytes on disk, the global state and the folder's list of names. Expected files are
 * built byte by byte with BoardFile and GameFile, so the layout is stated here independently of
 * the code under test. Table tests repeat one cycle per row: reset the globals, create the log,
 * set up a game in progress, arrange a fault or a file, run the operation, then compare. The order
 * matters, because the setup itself writes files and the log must exist before moves are recorded.
 * Damaged files are also handed to the parser, whose verdict has to match the game's.
 */
#include "formats/formats.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "formats/parse.h"
#include "movelog/log.h"
#include "platform/halt.h"
#include "support/board.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// One string per row: '.' is cell code 0, 'o' code 1 (full) and '_' code 2 (empty). The cross has
// all its holes full.
const std::vector<std::string> kCross = {"..ooo..", ".ooooo.", "ooooooo", "ooooooo",
                                         "ooooooo", ".ooooo.", "..ooo.."};

// The knob is stored low byte first, so 212 gives D4 00 and -32768 gives 00 80. The number of
// cells is deliberately not checked against w times h, which lets the tests build files of the
// wrong length.
Bytes BoardFile(Byte w, Byte h, Byte cellSize, Integer knob, const Bytes& cells) {
  Bytes b{w, h, cellSize, static_cast<Byte>(knob & 0xFF), static_cast<Byte>((knob >> 8) & 0xFF)};
  b.insert(b.end(), cells.begin(), cells.end());
  return b;
}

// A game file; n is the count written, normally the number of records.
Bytes GameFile(const std::vector<Integer>& records, const Bytes& board,
               std::optional<int> n = std::nullopt) {
  // A count that disagrees with the records makes a damaged header; -1 is written as FF FF.
  const int count = n.value_or(static_cast<int>(records.size()));
  Bytes b{static_cast<Byte>(count & 0xFF), static_cast<Byte>((count >> 8) & 0xFF)};
  for (Integer r : records) {
    b.push_back(static_cast<Byte>(r & 0xFF));
    b.push_back(static_cast<Byte>((r >> 8) & 0xFF));
  }
  b.insert(b.end(), board.begin(), board.end());
  return b;
}

// Everything a load may change.
struct Snapshot {
  // Take() fills these by position, so a field added or moved here needs the same change there.
  // Two neighbours of the same type that are swapped would still compile.
  Byte width, height, cellSize;
  Integer knobLeft, knobRight, position, redoDepth;
  bool notStarted, boardChanged, noRedo;
  std::string boardName, gameName;
  std::vector<Byte> cells;
  Bytes log;
  // The defaulted comparison takes in each field, so a new one is covered as soon as Take() fills
  // it.
  bool operator==(const Snapshot&) const = default;
};

// A file that cannot be opened gives an empty result, the same as an empty file; check existence
// separately where the difference matters.
Bytes ReadBytes(const fs::path& name) {
  std::ifstream f(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The log is read from disk by name rather than through the game's open handle, so a refused load
// that cut or rewrote zaznam.dat shows up as a difference.
Snapshot Take() {
  const Globals& g = G();
  return {g.PoleSirka,         g.PoleVyska,
          g.Velikost,          g.MysCit.x1,
          g.MysCit.x2,         g.PoziceZaznam,
          g.Hladina,           g.HraPoprve,
          g.ZmenaPole,         g.NesmisDopredu,
          g.AktualniNazevPole, g.AktualniNazevHry,
          g.Pole->cells,       ReadBytes(kMoveLogName)};
}

class FormatsTest : public FileLayerTest {
 protected:
  // The base class goes first. The log made here is why zaznam.dat appears in the folder listings
  // the tests expect.
  void SetUp() override {
    FileLayerTest::SetUp();
    CreateLog();
  }
  void TearDown() override {
    // Unlocking comes before the base teardown, because a test may stop at a failed assertion or a
    // skip while the folder still refuses changes.
    LockFolder(false);
    FileLayerTest::TearDown();
  }
  // Directory order is unspecified, so the names are sorted to compare with fixed lists. Comparing
  // the whole listing also catches leftover temporary files.
  static std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Makes the test folder refuse new files, also for the superuser, or lets it take them
  // again; false when this file system cannot.
  static bool LockFolder(bool on) {
    ::chmod(".", on ? 0555 : 0755);
    // Permission bits do not stop the superuser, so with user id 0 the answer depends on
    // SetImmutable. For other users the mode is enough and the second call is skipped.
    return ::geteuid() != 0 || SetImmutable(".", on);
  }
  // A game in progress on the cross: the centre taken out and one jump made.
  static void GameInProgress() {
    // The name, cell size and knob values differ from those of the standard board, so a load or
    // save that wrongly touched them is noticed. The two knob values are kept 20 apart, as a load
    // sets them.
    SetBoard(kCross, 33);
    G().MysCit.x1 = 170;
    G().MysCit.x2 = 190;
    G().AktualniNazevPole = "KRIZ";
    G().AktualniNazevHry = "STARA";
    Cell(4, 4) = 2;
    G().HraPoprve = false;
    // The starting hole is one record and a jump is two, so the position ends at 3. Sizes such as
    // 7 + 2 * 3 + 49 elsewhere rest on this.
    RecordStart(IndexOf(4, 4));
    PlayMove({4, 6, 4, 4});
  }
};

Bytes CrossCells() {
  return CodesOf(kCross);
}

TEST_F(FormatsTest, StandardBoardIsCreatedWhenMissing) {
  CtiStandart();
  const Bytes file = ReadFile("Standart.pol");
  // Five header bytes and 49 cells make 54. The size is asserted before the header is sliced off,
  // since the iterators would run past the end of a shorter file.
  EXPECT_EQ(file, BoardFile(7, 7, 40, 212, CrossCells()));
  ASSERT_EQ(file.size(), 54u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0x07, 0x07, 0x28, 0xD4, 0x00}));
  EXPECT_EQ(G().PoleSirka, 7);
  EXPECT_EQ(G().PoleVyska, 7);
  EXPECT_EQ(G().Velikost, 40);
  EXPECT_EQ(G().MysCit.x1, 212);
  // The file holds just the left knob value; the right one is derived on loading as 212 + 20.
  EXPECT_EQ(G().MysCit.x2, 232);
  EXPECT_EQ(BoardRows(), kCross);
  EXPECT_FALSE(G().FHra.IsOpen());
}

TEST_F(FormatsTest, StandardBoardIsFoundWhateverTheCaseOnDisk) {
  // Cells are stored row by row: 1 0 1, 2 1 1, 1 1 1 reads back as "o.o", "_oo", "ooo".
  const Bytes board = BoardFile(3, 3, 50, 150, {1, 0, 1, 2, 1, 1, 1, 1, 1});
  for (const char* disk : {"Standart.pol", "STANDART.POL", "standart.pol"}) {
    // All three spellings are removed first, so exactly one is on disk when the board is looked
    // up.
    fs::remove_all("Standart.pol");
    fs::remove_all("STANDART.POL");
    fs::remove_all("standart.pol");
    WriteFile(disk, board);
    ResetGlobals();
    CtiStandart();
    EXPECT_EQ(BoardRows(), (std::vector<std::string>{"o.o", "_oo", "ooo"})) << disk;
    EXPECT_EQ(G().Velikost, 50) << disk;
    EXPECT_EQ(G().MysCit.x1, 150) << disk;
    // The listing shows that the file was used under its own spelling and that no second standard
    // board was made beside it.
    EXPECT_EQ(Listing(), (std::vector<std::string>{disk, "zaznam.dat"})) << disk;
  }
}

TEST_F(FormatsTest, BoardSavedAsStandartReplacesTheStandardBoard) {
  CtiStandart();
  SetBoard({"ooo", "o_o", "ooo"}, 60);
  G().MysCit.x1 = 180;
  // The name is given in capitals, yet the result must be the one file Standart.pol. A second file
  // differing in case would leave it open which one the next start reads.
  ASSERT_TRUE(UlozPole("STANDART"));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Standart.pol", "zaznam.dat"}));
  ResetGlobals();
  CtiStandart();
  // The empty centre comes back full, because a board save writes code 1 for holes whether or not
  // they are empty at the time.
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"ooo", "ooo", "ooo"}));
  EXPECT_EQ(G().Velikost, 60);
  EXPECT_EQ(G().MysCit.x2, 200);
}

// A damaged standard board (the empty file of a run ended while writing it, say) is remade
// with the built-in board, as a save writes; one that cannot be replaced stays as it is.
TEST_F(FormatsTest, DamagedStandardBoardIsRemadeAndTheBuiltInOneUsed) {
  const Bytes builtIn = BoardFile(7, 7, 40, 212, CrossCells());
  // The writable round runs first, so a skip in the read-only round still leaves the remaking
  // checked.
  for (const bool readOnly : {false, true}) {
    // Apart from the first two, which are cut short, these have the right length for their stated
    // size, so what is refused is the value itself. 16 x 3, for example, comes with its full 48
    // cells.
    for (const Bytes& damaged : {Bytes{}, Bytes{7, 7, 40}, BoardFile(0, 7, 40, 212, {}),
                                 BoardFile(16, 3, 40, 212, Bytes(48, 1)),
                                 BoardFile(3, 3, 40, 212, {1, 3, 1, 1, 1, 1, 1, 1, 1}),
                                 BoardFile(3, 3, 0, 212, Bytes(9, 1))}) {
      // The file of the read-only round before may still be locked, and a locked file could be
      // neither removed nor rewritten.
      SetImmutable("Standart.pol", false);
      fs::remove("Standart.pol");
      WriteFile("Standart.pol", damaged);
      if (readOnly && !MakeReadOnly("Standart.pol")) GTEST_SKIP() << "no read-only files here";
      ResetGlobals();
      CtiStandart();
      EXPECT_EQ(BoardRows(), kCross);
      EXPECT_EQ(G().MysCit.x1, 212);
      EXPECT_EQ(ReadFile("Standart.pol"), readOnly ? damaged : builtIn) << damaged.size();
      EXPECT_EQ(Listing(), (std::vector<std::string>{"Standart.pol", "zaznam.dat"}));
    }
  }
}

TEST_F(FormatsTest, BoardSavedAfterAGameHoldsOnlyHolesAndLoadsFull) {
  GameInProgress();
  ASSERT_TRUE(UlozPole("POKUS"));
  // The jump left empty cells on the board, but the file equals that of the untouched cross.
  EXPECT_EQ(ReadFile("POKUS.pol"), BoardFile(7, 7, 33, 170, CrossCells()));
  EXPECT_EQ(G().AktualniNazevPole, "POKUS");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"POKUS.pol", "zaznam.dat"}));

  // Board and cell size are changed before loading, so the values checked below can only have come
  // from the file.
  SetBoard({"ooo"}, 25);
  ASSERT_TRUE(LoadBoard("POKUS"));
  EXPECT_EQ(BoardRows(), kCross);
  EXPECT_EQ(G().Velikost, 33);
  EXPECT_EQ(G().MysCit.x1, 170);
  EXPECT_EQ(G().MysCit.x2, 190);
  EXPECT_TRUE(G().HraPoprve);
  EXPECT_TRUE(G().ZmenaPole);
  EXPECT_EQ(G().PoziceZaznam, 0);
  // Loading a board abandons the game: the position and the log both go back to zero, while the
  // name of the last game is kept.
  EXPECT_EQ(LogLength(), 0);
  EXPECT_EQ(G().AktualniNazevPole, "POKUS");
  EXPECT_EQ(G().AktualniNazevHry, "STARA");
}

// Plays random legal jumps on a full 15 x 15 board until at least `moves` were made.
void PlayLongGame(int moves) {
  // Seeds are tried in order from 1 until one gives a long enough game. There is no upper limit,
  // so asking for more moves than random play can reach would never return.
  for (unsigned seed = 1;; ++seed) {
    SetBoard(std::vector<std::string>(15, std::string(15, 'o')));
    VsechnoZpet();
    // The sequence of mt19937 is fixed by the standard, and taking a plain remainder keeps it so.
    // A library distribution could choose other moves on another platform.
    std::mt19937 rng(seed);
    Cell(8, 8) = 2;
    G().HraPoprve = false;
    RecordStart(IndexOf(8, 8));
    for (;;) {
      std::vector<TahRec> legal;
      for (int y = 1; y <= 15; ++y)
        for (int x = 1; x <= 15; ++x) {
          if (Cell(x, y) != 1) continue;
          // A jump lands two cells away in a row or a column. The bounds are tested before
          // Cell(tx, ty), so it is not asked for a cell off the board.
          const int d[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
          for (const auto& v : d) {
            const int tx = x + v[0], ty = y + v[1];
            if (tx >= 1 && tx <= 15 && ty >= 1 && ty <= 15 && Cell(tx, ty) == 2 &&
                ObJeden(x, y, tx, ty))
              legal.push_back({Byte(x), Byte(y), Byte(tx), Byte(ty)});
          }
        }
      if (legal.empty()) break;
      const TahRec t = legal[rng() % legal.size()];
      // The move is made directly on the cells: source emptied, target filled, move logged, and
      // then the cell between passed to NulujObJeden with code 2. Board and log must stay in step,
      // or the undo at the end of the test would not give a full board.
      Cell(t.ox, t.oy) = 2;
      Cell(t.kx, t.ky) = 1;
      ZaznamenejDoSouboru(t);
      NulujObJeden(2, t.ox, t.oy, t.kx, t.ky);
    }
    // The position counts one starting record and two per move, so 259 records are 129 moves.
    if ((G().PoziceZaznam - 1) / 2 >= moves) return;
  }
}

TEST_F(FormatsTest, LongGameIsSavedLoadedAndUndoneToTheStart) {
  PlayLongGame(129);
  G().NesmisDopredu = true;
  const Integer n = G().PoziceZaznam;
  // 129 moves need 259 records, which is more than one byte can hold (0103h), so the high byte of
  // the count is exercised too.
  ASSERT_GE(n, 259);
  const Bytes log = ReadFile(kMoveLogName);
  const auto played = BoardRows();
  G().Velikost = 29;
  G().MysCit.x1 = 200;
  ASSERT_TRUE(UlozHru("DLOUHA"));
  // Saving must leave the log positioned at the current record, ready for the game to go on.
  EXPECT_EQ(G().Zaznam.Pos(), n);
  // Saving a game does not set its name; loading does, as checked further down. A board save, in
  // contrast, does set the board's name.
  EXPECT_EQ(G().AktualniNazevHry, "");
  const Bytes file = ReadFile("DLOUHA.hra");
  // Two bytes of count, five of board header, two for each record and 225 cells: 750 bytes when n
  // is 259.
  ASSERT_EQ(file.size(), 7u + 2u * n + 225u);
  // Records have the same form in the log and in the game file, so the two stretches can be
  // compared byte for byte.
  EXPECT_EQ(Bytes(file.begin() + 2, file.begin() + 2 + 2 * n), log);

  VsechnoZpet();
  // A different board and a set change flag make sure that the load restores them rather than
  // finding them already right.
  SetBoard({"ooo"});
  G().ZmenaPole = true;
  ASSERT_TRUE(LoadGame("DLOUHA"));
  EXPECT_EQ(G().PoziceZaznam, n);
  EXPECT_EQ(ReadFile(kMoveLogName), log);
  EXPECT_EQ(BoardRows(), played);
  EXPECT_EQ(G().Velikost, 29);
  EXPECT_EQ(G().MysCit.x2, 220);
  EXPECT_FALSE(G().HraPoprve);
  EXPECT_FALSE(G().ZmenaPole);
  EXPECT_EQ(G().AktualniNazevHry, "DLOUHA");

  OTahDopredu();  // nothing lies ahead of a loaded game
  EXPECT_EQ(G().PoziceZaznam, n);
  while (G().PoziceZaznam > 0) OTahZpet();
  // The undo runs down to position 0, so the starting record goes as well: the centre is filled
  // again and the game counts as not started.
  EXPECT_EQ(BoardRows(), std::vector<std::string>(15, std::string(15, 'o')));
  EXPECT_TRUE(G().HraPoprve);
}

TEST_F(FormatsTest, GameIsSavedUpToThePositionWithoutItsRedoHistory) {
  GameInProgress();
  PlayMove({4, 3, 4, 5});
  OTahZpet();
  // The undo moved the position back to 3 but left the undone jump in the log, so the log is
  // longer than what the save may write.
  ASSERT_EQ(LogLength(), 5);
  ASSERT_TRUE(UlozHru("HRA1"));
  const Bytes file = ReadFile("HRA1.hra");
  ASSERT_EQ(file.size(), 7u + 2 * 3 + 49);
  // This is the low byte of the record count: the position, not the log's length of 5.
  EXPECT_EQ(file[0], 3);
  EXPECT_EQ(G().AktualniNazevHry, "STARA");

  ASSERT_TRUE(LoadGame("HRA1"));
  EXPECT_EQ(LogLength(), 3);
  EXPECT_EQ(G().Hladina, 1);  // left as it was; the log has nothing ahead to redo
  // Redo after the load must change nothing, since the records past the position were not saved.
  const auto rows = BoardRows();
  OTahDopredu();
  EXPECT_EQ(BoardRows(), rows);
}

TEST_F(FormatsTest, GameOfNoRecordsKeepsWhetherTheGameHasStarted) {
  WriteFile("PRAZDNA.hra", GameFile({}, BoardFile(7, 7, 40, 212, CrossCells())));
  for (const bool notStarted : {true, false}) {
    // Each round starts with a log of three records, so the zero position and length afterwards
    // are the load's work.
    GameInProgress();
    G().HraPoprve = notStarted;
    ASSERT_TRUE(LoadGame("PRAZDNA"));
    EXPECT_EQ(G().HraPoprve, notStarted);
    EXPECT_EQ(G().PoziceZaznam, 0);
    EXPECT_EQ(LogLength(), 0);
  }
}

TEST_F(FormatsTest, SouborTypeProbesWithoutLeavingAnythingBehind) {
  WriteFile("HRA1.hra", {1, 2, 3});
  fs::create_directory("ADR.hra");
  WriteFile("RO.hra", {4});
  // Not each file system can make a file read-only, so the result is kept and that one check is
  // made only where it worked.
  const bool readOnly = MakeReadOnly("RO.hra");
  const auto before = Listing();
  // The answers are 1 for an existing file that can be overwritten, 0 for a free name and 2 for
  // one that cannot be used: an empty or overlong base, a separator, a drive, a control character,
  // a second dot or a directory. In "A\x01.hra" the dot ends the hex escape, so the character is
  // 01h.
  struct Case {
    std::string name;
    Byte type;
  } cases[] = {
      {"HRA1.hra", 1}, {"hra1.HRA", 1},      {"NOVA.hra", 0}, {"", 2},        {".hra", 2},
      {"../X.hra", 2}, {"A/B.hra", 2},       {"A\\B.hra", 2}, {"C:X.hra", 2}, {"A\x01.hra", 2},
      {"A.B.hra", 2},  {"DEVETZNAK.hra", 2}, {"ADR.hra", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(SouborType(c.name), c.type) << c.name;
  if (readOnly) {
    EXPECT_EQ(SouborType("RO.hra"), 2);
  }
  EXPECT_EQ(Listing(), before);
  // Probing an existing file must not truncate it, which the listing alone would not show.
  EXPECT_EQ(ReadFile("HRA1.hra"), (Bytes{1, 2, 3}));
  // This name lies outside the folder, so the listing could not reveal it.
  EXPECT_FALSE(fs::exists("../X.hra"));
}

// Each file is loaded by the game and given to the parser, which must agree and, for a file
// it refuses, say why in one line.
TEST_F(FormatsTest, DamagedFilesAreRefusedWithNothingChanged) {
  const Bytes b3x3 = BoardFile(3, 3, 30, 200, {1, 1, 2, 0, 1, 1, 1, 1, 1});
  struct Case {
    const char* what;
    bool game;
    Bytes file;
    const char* refused;  // part of the parser's reason; nullptr for a good file
  } cases[] = {
      {"board", false, b3x3, nullptr},
      {"board, empty", false, {}, "file too short: 0 bytes, a board file needs at least 5"},
      {"board, short header", false, {3, 3, 30, 200}, "file too short: 4 bytes"},
      {"board, a cell short", false, BoardFile(3, 3, 30, 200, Bytes(8, 1)),
       "file length 13 does not match a 3x3 board (14 bytes)"},
      {"board, a byte too long", false, BoardFile(3, 3, 30, 200, Bytes(10, 1)),
       "file length 15 does not match"},
      {"board, width 0", false, BoardFile(0, 3, 30, 200, {}), "board size 0x3 is not within 3..15"},
      {"board, width 16", false, BoardFile(16, 3, 30, 200, Bytes(48, 1)), "board size 16x3"},
      {"board, height 0", false, BoardFile(3, 0, 30, 200, {}), "board size 3x0"},
      {"board, height 16", false, BoardFile(3, 16, 30, 200, Bytes(48, 1)), "board size 3x16"},
      {"board, 2 x 2", false, BoardFile(2, 2, 30, 200, {1, 1, 2, 0}), "board size 2x2"},
      {"board, 15 x 15", false, BoardFile(15, 15, 30, 200, Bytes(225, 1)), nullptr},
      {"board, code 3", false, BoardFile(3, 3, 30, 200, {1, 3, 1, 1, 1, 1, 1, 1, 1}),
       "cell code 3 at 2,1 is not 0, 1 or 2"},
      {"board, cell size 0", false, BoardFile(3, 3, 0, 200, Bytes(9, 1)), "cell size 0"},
      {"board, knob -32768", false, BoardFile(3, 3, 30, -32768, Bytes(9, 1)),
       "knob position -32768"},
      {"game", true, GameFile({2, 1, 3}, b3x3), nullptr},
      {"game, no moves", true, GameFile({}, b3x3), nullptr},
      {"game, longest", true, GameFile({5, 1, 3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1}, b3x3),
       nullptr},
      {"game, too many records", true,
       GameFile({5, 1, 3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1, 1, 3}, b3x3),
       "record count 19 does not fit a 3x3 board (at most 17)"},
      {"game, N even", true, GameFile({2, 1}, b3x3), "record count 2 is neither 0 nor odd"},
      {"game, N negative", true, GameFile({}, b3x3, -1), "record count -1 is negative"},
      {"game, record 0", true, GameFile({2, 0, 3}, b3x3),
       "record 1 is 0, not a cell of the board (1..9)"},
      {"game, record past the board", true, GameFile({2, 10, 3}, b3x3), "record 1 is 10, not"},
      {"game, record negative", true, GameFile({2, -1, 3}, b3x3), "record 1 is -1, not"},
      {"game, not a jump", true, GameFile({2, 1, 2}, b3x3), "records 1 and 2, 1 to 2, are not"},
      {"game, one byte", true, {1}, "file too short: 1 byte, a game file needs at least 7"},
      {"game, records cut", true, Bytes{3, 0, 2, 0, 1, 0},
       "file too short: 6 bytes, 3 records and a board header need 13"},
      {"game, a byte short", true, GameFile({1}, BoardFile(3, 3, 30, 200, Bytes(8, 1))),
       "file length 17 does not match a game of 1 record on a 3x3 board (18 bytes)"},
      {"game, a byte too long", true, GameFile({1}, BoardFile(3, 3, 30, 200, Bytes(10, 1))),
       "file length 19 does not match"},
      {"game, width 0", true, GameFile({}, BoardFile(0, 3, 30, 200, {})), "board size 0x3"},
      {"game, width 16", true, GameFile({1}, BoardFile(16, 3, 30, 200, Bytes(48, 1))),
       "board size 16x3"},
      {"game, code 3", true, GameFile({1}, BoardFile(3, 3, 30, 200, {1, 1, 2, 1, 1, 1, 1, 1, 3})),
       "cell code 3 at 3,3"},
      {"game, cell size 200", true, GameFile({1}, BoardFile(3, 3, 200, 200, Bytes(9, 1))),
       "cell size 200"},
      {"game, knob 32767", true, GameFile({1}, BoardFile(3, 3, 30, 32767, Bytes(9, 1))),
       "knob position 32767"},
  };
  for (const Case& c : cases) {
    const bool good = c.refused == nullptr;
    ResetGlobals();
    CreateLog();
    GameInProgress();
    // The file has a capital extension while the load is given just "F", so the lookup has to
    // ignore case as well.
    WriteFile(c.game ? "F.HRA" : "F.POL", c.file);
    // Taken after the file is written and just before the load, so differences can only come from
    // the load. A damaged file makes the load return false; a missing one ends the program
    // instead.
    const Snapshot before = Take();
    const bool loaded = c.game ? LoadGame("F") : LoadBoard("F");
    EXPECT_EQ(loaded, good) << c.what;
    if (!good) {
      EXPECT_TRUE(Take() == before) << c.what;
    } else {
      // Even a good file must leave a cell array of exactly the board's size.
      EXPECT_EQ(G().Pole->cells.size(), std::size_t{G().PoleSirka} * G().PoleVyska);
    }
    // Both handles are checked whatever the outcome, as a refusal partway through reading could
    // leave one open.
    EXPECT_FALSE(G().FHra.IsOpen() || G().FPole.IsOpen()) << c.what;

    const bool parsed =
        c.game ? ParseGameFile(c.file).value.has_value() : ParseBoardFile(c.file).value.has_value();
    const std::string error = c.game ? ParseGameFile(c.file).error : ParseBoardFile(c.file).error;
    EXPECT_EQ(parsed, good) << c.what;
    if (!good) {
      EXPECT_NE(error.find(c.refused), std::string::npos) << c.what << ": " << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
  }
}

TEST_F(FormatsTest, FailedSaveKeepsTheOldFile) {
  // FailWritesAfter(n) lets n writes through and fails the next. A board takes 4 header writes and
  // 49 cells, so 4 + 49 - 1 = 52 fails the last cell. A game adds one write for the count and
  // three for its records, giving 56.
  struct Case {
    const char* what;
    bool game;
    std::function<void()> fault;
  } cases[] = {
      {"board, first write", false, [] { dos::testing::FailWritesAfter(0); }},
      {"board, second write", false, [] { dos::testing::FailWritesAfter(1); }},
      {"board, last cell", false, [] { dos::testing::FailWritesAfter(4 + 49 - 1); }},
      {"board, close", false, [] { dos::testing::FailCloses(true); }},
      {"game, first write", true, [] { dos::testing::FailWritesAfter(0); }},
      {"game, records", true, [] { dos::testing::FailWritesAfter(1); }},
      {"game, last cell", true, [] { dos::testing::FailWritesAfter(1 + 3 + 4 + 49 - 1); }},
      {"game, close", true, [] { dos::testing::FailCloses(true); }},
  };
  for (const Case& c : cases) {
    ResetGlobals();
    CreateLog();
    GameInProgress();
    const std::string file = c.game ? "STARA.hra" : "STARA.pol";
    // The three bytes are a marker rather than a valid file: any change to them means that the
    // save touched the old file before it was complete.
    WriteFile(file, {9, 9, 9});
    // The fault is set after the setup, whose own writes to the log and the files would otherwise
    // use up the count or fail.
    c.fault();
    EXPECT_FALSE(c.game ? UlozHru("STARA") : UlozPole("STARA")) << c.what;
    // Cleared before the checks and the next round, which need working files.
    dos::testing::ClearFaults();
    EXPECT_EQ(ReadFile(file), (Bytes{9, 9, 9})) << c.what;
    EXPECT_EQ(Listing(), (std::vector<std::string>{file, "zaznam.dat"})) << c.what;
    // A failed board save must not take over the new name either.
    EXPECT_EQ(G().AktualniNazevPole, "KRIZ") << c.what;
    fs::remove(file);
  }
}

TEST_F(FormatsTest, ReadOnlyFilesLoad) {
  GameInProgress();
  ASSERT_TRUE(UlozHru("RO"));
  ASSERT_TRUE(UlozPole("RO"));
  if (!MakeReadOnly("RO.hra") || !MakeReadOnly("RO.pol")) GTEST_SKIP() << "no read-only files";
  EXPECT_TRUE(LoadGame("RO"));
  EXPECT_EQ(G().PoziceZaznam, 3);
  EXPECT_TRUE(LoadBoard("RO"));
  EXPECT_EQ(BoardRows(), kCross);
}

TEST_F(FormatsTest, FatalEndsWriteTheirLineAndExitWithOne) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<void()> op;
    std::string text;
    bool yellowOnRed;
    // The last row turns this off, so the state is not compared for the standard board, whose
    // loading may already have changed it.
    bool stateKept = true;
  } cases[] = {
      {"game file missing", [] {}, [] { LoadGame("ZADNA"); },
       "ERROR 2.5: READING FILE OF GAME, GAME HALTED.", true},
      {"board file missing", [] {}, [] { LoadBoard("ZADNE"); },
       "ERROR 2: READING FILE OF ARRAY, GAME HALTED.", true},
      {"board cannot be created", [] { LockFolder(true); }, [] { UlozPole("NOVE"); },
       "ERROR BY SAVING ARRAY, PROGRAM HALTED\n", false},
      {"game cannot be created", [] { LockFolder(true); }, [] { UlozHru("NOVA"); },
       "ERROR BY SAVING GAME, PROGRAM HALTED\n", false},
      {"standard board cannot be created", [] { fs::create_directory("Standart.pol"); },
       [] { CtiStandart(); }, "ERROR: CANNOT CREATE STANDART.POL, PROGRAM HALTED\n", false, false},
  };
  // Tried both ways before any case relies on it. If locking fails, the unlock is not reached
  // here, but TearDown does it.
  if (!LockFolder(true) || !LockFolder(false)) GTEST_SKIP() << "no folder that refuses files";
  for (const Case& c : cases) {
    ResetGlobals();
    CreateLog();
    GameInProgress();
    c.prepare();
    // Capture starts after the preparation, so the text compared is the operation's own.
    platform::CaptureConsole();
    const int attribute = platform::ConsoleAttribute();
    const Snapshot before = Take();
    EXPECT_EQ(HaltCode(c.op), 1) << c.what;
    EXPECT_EQ(platform::CapturedConsole(), c.text) << c.what;
    // In 4Eh the high digit is the background, red, and the low one the foreground, yellow. The
    // other messages leave the attribute as it was.
    EXPECT_EQ(platform::ConsoleAttribute(), c.yellowOnRed ? 0x4E : attribute) << c.what;
    if (c.stateKept) {
      EXPECT_TRUE(Take() == before) << c.what;
    }
    // The folder must accept changes again before the cleanup and the next round. remove_all is
    // used because one case puts a directory under the standard board's name.
    LockFolder(false);
    fs::remove_all("Standart.pol");
    EXPECT_EQ(Listing(), std::vector<std::string>{"zaznam.dat"}) << c.what;
  }
}

TEST_F(FormatsTest, GameSaveFromAShortLogEndsWithoutATemporaryFile) {
  GameInProgress();
  // The save copies three records and then reads past the end of the log. That ends the program
  // with runtime error 100, by which time the temporary file must be gone.
  G().PoziceZaznam = 5;  // two records more than the log holds
  EXPECT_EQ(HaltCode([] { UlozHru("KRATKA"); }), 100);
  EXPECT_EQ(platform::CapturedConsole(), "Runtime error 100\n");
  EXPECT_EQ(Listing(), std::vector<std::string>{"zaznam.dat"});
}

// A name in the folder that is a link is a file that is not there: the game reads nothing
// through it, writes nothing through it and makes nothing where it points. Where the game
// writes a file of that name, the link itself is replaced.
TEST_F(FormatsTest, LinksInTheFolderLeadNowhere) {
  const Bytes victimBoard = BoardFile(3, 1, 50, 200, {1, 1, 1});
  const Bytes builtIn = BoardFile(7, 7, 40, 212, CrossCells());
  // In `link`, nullptr stands for the first temporary save name, which is worked out in the loop.
  // There the link stays and the save uses another name; where the link has the target's own name,
  // it is replaced by a regular file.
  struct Case {
    const char* what;
    const char* link;
    std::function<void()> op;
    const char* after;  // what stands under the link's name afterwards: "link" or "file"
    std::function<void()> check;
  } cases[] = {
      {"the standard board", "Standart.pol", [] { CtiStandart(); }, "file",
       [&] {
         EXPECT_EQ(BoardRows(), kCross);
         EXPECT_EQ(ReadFile("Standart.pol"), builtIn);
       }},
      {"the move log", "zaznam.dat", [] { CreateLog(); }, "file",
       [] { EXPECT_EQ(ReadFile("zaznam.dat"), Bytes{}); }},
      {"a save's temporary name", nullptr, [] { EXPECT_TRUE(UlozPole("NOVE")); }, "link",
       [] { EXPECT_EQ(ReadFile("NOVE.pol"), BoardFile(7, 7, 33, 170, CrossCells())); }},
      {"a saved board's name", "NOVE.pol", [] { EXPECT_TRUE(UlozPole("NOVE")); }, "file",
       [] { EXPECT_EQ(ReadFile("NOVE.pol"), BoardFile(7, 7, 33, 170, CrossCells())); }},
      {"a saved game's name", "NOVA.hra", [] { EXPECT_TRUE(UlozHru("NOVA")); }, "file",
       [] { EXPECT_EQ(ReadFile("NOVA.hra").size(), 7u + 2 * 3 + 49); }},
      {"the save dialog's probe", "NOVA.hra", [] { EXPECT_EQ(SouborType("NOVA.hra"), 2); }, "link",
       [] {}},
      {"a board to load", "NOVE.pol", [] { EXPECT_EQ(HaltCode([] { LoadBoard("NOVE"); }), 1); },
       "link", [] { EXPECT_EQ(G().PoleSirka, 7); }},
  };
  for (const bool dangling : {false, true}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (dangling ? ", dangling" : "");
      const std::string link = c.link != nullptr ? c.link : SaveTempName(0);
      ResetGlobals();
      CreateLog();
      GameInProgress();
      Outside victim;
      if (!dangling) victim.Write(victimBoard);
      // CreateLog has already made zaznam.dat, so the name has to be freed before a link can take
      // it.
      fs::remove(link);
      victim.LinkAs(link);
      c.op();
      c.check();
      // With a dangling link the target must still be missing: creating a file through the link
      // would make it appear.
      EXPECT_EQ(victim.Exists(), !dangling) << what;
      if (!dangling) {
        EXPECT_EQ(victim.Read(), victimBoard) << what;
      }
      // symlink_status looks at the entry itself. Plain status would follow the link and report
      // its target.
      EXPECT_EQ(fs::is_symlink(fs::symlink_status(link)), std::string(c.after) == "link") << what;
      EXPECT_EQ(fs::is_regular_file(fs::symlink_status(link)), std::string(c.after) == "file")
          << what;
      G().Zaznam.TryClose();
      // Removing a link takes away the link and not what it points to, so this does not touch the
      // victim.
      for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
    }
  }
}

// Whatever holds a save's first temporary name, the save goes on under another one and
// leaves that entry as it was; only when every name is taken does the save fail, and the
// game goes on.
TEST_F(FormatsTest, SaveGoesOnWhenItsTemporaryNameIsTaken) {
  struct Case {
    const char* what;
    // ASSERT_EQ in such a maker leaves only the maker itself, so the test body goes on after a
    // failed mkfifo.
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a directory", [](const std::string& n) { fs::create_directory(n); }},
      {"a file", [](const std::string& n) { WriteFile(n, {5}); }},
      {"a FIFO", [](const std::string& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0644), 0); }},
      {"a dangling link", [](const std::string& n) { fs::create_symlink("nowhere", n); }},
  };
  for (const bool game : {false, true}) {
    for (const Case& c : cases) {
      ResetGlobals();
      CreateLog();
      GameInProgress();
      const std::string file = game ? "NOVA.hra" : "NOVE.pol";
      // The fixed name of earlier builds is no obstacle either.
      for (const std::string& n : {SaveTempName(0), std::string(kSaveTempName)}) c.make(n);
      const auto taken = Listing();
      EXPECT_TRUE(game ? UlozHru("NOVA") : UlozPole("NOVE")) << c.what;
      EXPECT_EQ(ReadFile(file).size(), game ? 7u + 2 * 3 + 49 : 54u) << c.what;
      // The finished save is removed so that the rest can be compared with the listing taken
      // before it; a leftover temporary file would show.
      fs::remove(file);
      EXPECT_EQ(Listing(), taken) << c.what;

      // Name 0 is already taken from above, so filling starts at 1.
      for (int i = 1; i < kSaveTempAttempts; ++i) c.make(SaveTempName(i));
      WriteFile(file, {9, 9, 9});
      const auto allTaken = Listing();
      // -1 means that the operation returned without ending the program. Running out of temporary
      // names is thus an ordinary failure, unlike a folder that refuses new files, which halts.
      EXPECT_EQ(HaltCode([&] { EXPECT_FALSE(game ? UlozHru("NOVA") : UlozPole("NOVE")); }), -1)
          << c.what;
      EXPECT_EQ(Listing(), allTaken) << c.what;
      EXPECT_EQ(ReadFile(file), (Bytes{9, 9, 9})) << c.what;
      G().Zaznam.TryClose();
      for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
    }
  }
}

// The temporary names of one process differ from each other and from any load dialog's
// pattern, and fit a short name.
TEST(SaveTempNames, AreShortDistinctAndNeverListed) {
  std::vector<std::string> names;
  for (int i = 0; i < kSaveTempAttempts; ++i) names.push_back(SaveTempName(i));
  for (const std::string& n : names) {
    // Two letters, six hex digits, ".$$" and one digit make 12 characters, the 8.3 form. The
    // single digit leaves room for at most ten attempts.
    EXPECT_EQ(n.size(), 12u) << n;
    EXPECT_EQ(n.substr(8, 3), ".$$") << n;
    EXPECT_EQ(std::count(names.begin(), names.end(), n), 1) << n;
  }
  char pid[8];
  // The process id is padded to six digits: 4660 becomes 001234 and the first name ZV001234.$$0.
  // Six digits and the final zero fit the buffer.
  std::snprintf(pid, sizeof pid, "%06X", static_cast<unsigned>(::getpid()));
  EXPECT_EQ(names[0], "ZV" + std::string(pid) + ".$$0");
}

// At start the temporary files of saves that were ended midway go: this process's and those
// of processes no longer running, and the one of the old fixed name. Those of a running
// process, links of such names and anything else stay.
TEST_F(FormatsTest, StaleSaveFilesAreRemovedAtStart) {
  auto nameOf = [](unsigned pid, int attempt) {
    char name[16];
    std::snprintf(name, sizeof name, "ZV%06X.$$%d", pid, attempt);
    return std::string(name);
  };
  const pid_t child = ::fork();
  // _exit ends the child at once, without running the exit handlers or flushing the output buffers
  // it shares in copy with the test program.
  if (child == 0) ::_exit(0);
  // A failed fork gives -1, which waitpid would take as "any child". The wait matters because an
  // ended child keeps its process id until it is collected.
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // a process that is no longer running
  const unsigned self = static_cast<unsigned>(::getpid());
  const unsigned dead = static_cast<unsigned>(child);
  // The parent is a process sure to be running that is not this one.
  const unsigned running = static_cast<unsigned>(::getppid());
  Outside victim;
  victim.Write(Bytes{1, 2, 3});
  // The same kind of name in small letters must be recognised too.
  std::string lower = nameOf(dead, 2);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::vector<std::string> removed = {nameOf(self, 0), nameOf(self, 9), nameOf(dead, 1),
                                            lower, kSaveTempName};
  // Near misses: a running owner, five digits instead of six, digits that are not hex, and another
  // extension.
  const std::vector<std::string> kept = {nameOf(running, 0), "ZV00001.$$0", "ZVXYZ123.$$1",
                                         nameOf(self, 0).substr(0, 8) + ".POL", "zaznam.dat"};
  for (const std::string& n : removed) WriteFile(n, {7});
  for (const std::string& n : kept) WriteFile(n, {7});
  // A directory and a link with a dead process's name must stay, as a save leaves regular files.
  fs::create_directory(nameOf(dead, 3));
  victim.LinkAs(nameOf(dead, 4));
  RemoveStaleSaveFiles();
  // Checked without following links, so that a dangling link left under the name would also count
  // as present.
  for (const std::string& n : removed) EXPECT_FALSE(fs::exists(fs::symlink_status(n))) << n;
  for (const std::string& n : kept) EXPECT_EQ(ReadFile(n), Bytes{7}) << n;
  EXPECT_TRUE(fs::is_directory(nameOf(dead, 3)));
  EXPECT_TRUE(fs::is_symlink(nameOf(dead, 4)));
  EXPECT_EQ(victim.Read(), (Bytes{1, 2, 3}));
}

// A save is made durable: after its rename the folder is synced.
TEST_F(FormatsTest, SavesSyncTheFolderAfterTheRename) {
  GameInProgress();
  // CtiStandart returns nothing, so the third entry reports success by the 54-byte size of the
  // board it has just created.
  for (const std::function<bool()>& save : std::vector<std::function<bool()>>{
           [] { return UlozPole("NOVE"); }, [] { return UlozHru("NOVA"); },
           [] {
             CtiStandart();
             return fs::file_size("Standart.pol") == 54;
           }}) {
    // The counter is a running total, so the difference is checked: exactly one sync per save.
    const int before = dos::testing::FolderSyncs();
    EXPECT_TRUE(save());
    EXPECT_EQ(dos::testing::FolderSyncs(), before + 1);
  }
}

}  // namespace
