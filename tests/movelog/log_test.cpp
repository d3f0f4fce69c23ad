#include "movelog/log.h"

#include <array>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "formats/formats.h"
#include "platform/halt.h"
#include "support/board.h"
#include "support/files.h"

namespace {

const std::vector<std::string> kCross = {"..ooo..", ".ooooo.", "ooooooo", "ooooooo",
                                         "ooooooo", ".ooooo.", "..ooo.."};

// Three moves from the centre hole, and another third move in place of the second.
const TahRec kM1{4, 6, 4, 4}, kM2{2, 5, 4, 5}, kM3{5, 5, 3, 5}, kM2b{6, 5, 4, 5};

class LogTest : public FileLayerTest {
 protected:
  void SetUp() override {
    FileLayerTest::SetUp();
    Fresh();
  }
  // A fresh state and log in the same directory.
  static void Fresh() {
    dos::testing::ClearFaults();
    ResetGlobals();
    platform::CaptureConsole();
    SetBoard(kCross);
    CreateLog();
  }
  // Whether two cells look the same on the play screen.
  static bool SamePicture(int x1, int y1, int x2, int y2) {
    const int pitch = G().Velikost + 1;
    for (int dy = 0; dy < pitch; ++dy)
      for (int dx = 0; dx < pitch; ++dx)
        if (Px(10 + (x1 - 1) * pitch + dx, 10 + (y1 - 1) * pitch + dy) !=
            Px(10 + (x2 - 1) * pitch + dx, 10 + (y2 - 1) * pitch + dy))
          return false;
    return true;
  }
  // What the game screen does for the starting hole and for a move.
  static void Start(int x, int y) {
    Cell(x, y) = 2;
    G().HraPoprve = false;
    RecordStart(IndexOf(x, y));
  }
  static void Move(const TahRec& t) {
    ASSERT_EQ(Cell(t.ox, t.oy), 1);
    ASSERT_EQ(Cell(t.kx, t.ky), 2);
    ASSERT_TRUE(ObJeden(t.ox, t.oy, t.kx, t.ky));
    PlayMove(t);
  }
  static std::vector<Integer> Records() {
    std::vector<unsigned char> b = ReadFile(kMoveLogName);
    std::vector<Integer> r;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2)
      r.push_back(static_cast<Integer>(b[i] | (b[i + 1] << 8)));
    return r;
  }
  static Integer Ix(int x, int y) { return IndexOf(x, y); }
};

TEST_F(LogTest, StartingHoleUndoneAndRedone) {
  OTahZpet();  // position 0: nothing
  EXPECT_EQ(G().PoziceZaznam, 0);
  EXPECT_EQ(G().Hladina, 0);

  Start(4, 4);
  EXPECT_EQ(Records(), std::vector<Integer>{25});
  EXPECT_TRUE(G().NesmisDopredu);
  EXPECT_EQ(G().PoziceZaznam, 1);

  OTahZpet();
  EXPECT_EQ(Cell(4, 4), 1);
  EXPECT_TRUE(G().HraPoprve);
  EXPECT_FALSE(G().NesmisDopredu);
  EXPECT_EQ(G().Hladina, 1);
  EXPECT_EQ(G().PoziceZaznam, 0);
  EXPECT_EQ(LogLength(), 1);

  OTahDopredu();
  EXPECT_EQ(Cell(4, 4), 2);
  EXPECT_FALSE(G().HraPoprve);
  EXPECT_EQ(G().Hladina, 0);
  EXPECT_EQ(G().PoziceZaznam, 1);
}

TEST_F(LogTest, UndoAllAndRedoAllRestoreTheGame) {
  Start(4, 4);
  Move(kM1);
  Move(kM2);
  Move(kM3);
  const auto played = BoardRows();
  EXPECT_EQ(Records(),
            (std::vector<Integer>{25, Ix(4, 6), Ix(4, 4), Ix(2, 5), Ix(4, 5), Ix(5, 5), Ix(3, 5)}));

  for (int k = 1; k <= 3; ++k) OTahZpet();
  EXPECT_EQ(G().PoziceZaznam, 1);
  EXPECT_EQ(G().Hladina, 3);
  std::vector<std::string> afterStart = kCross;
  afterStart[3][3] = '_';
  EXPECT_EQ(BoardRows(), afterStart);

  for (int k = 1; k <= 3; ++k) OTahDopredu();
  EXPECT_EQ(BoardRows(), played);
  EXPECT_EQ(G().Hladina, 0);
  EXPECT_FALSE(G().NesmisDopredu);
  EXPECT_EQ(G().PoziceZaznam, 7);
  OTahDopredu();  // at the log's end
  EXPECT_EQ(BoardRows(), played);
  EXPECT_EQ(G().PoziceZaznam, 7);

  for (int k = 1; k <= 4; ++k) OTahZpet();
  EXPECT_EQ(BoardRows(), kCross);
  EXPECT_TRUE(G().HraPoprve);
  EXPECT_EQ(G().Hladina, 4);
  JedDoKonce();
  EXPECT_EQ(BoardRows(), played);
  EXPECT_EQ(G().Hladina, 0);
  EXPECT_FALSE(G().HraPoprve);
  EXPECT_EQ(LogLength(), 7);
}

TEST_F(LogTest, NewMoveAfterUndoDiscardsTheHistory) {
  Start(4, 4);
  Move(kM1);
  Move(kM2);
  Move(kM3);
  OTahZpet();
  OTahZpet();
  Move(kM2b);
  EXPECT_EQ(Records(), (std::vector<Integer>{25, Ix(4, 6), Ix(4, 4), Ix(6, 5), Ix(4, 5)}));
  const auto rows = BoardRows();
  OTahDopredu();
  JedDoKonce();
  EXPECT_EQ(BoardRows(), rows);
  EXPECT_EQ(G().PoziceZaznam, 5);
}

TEST_F(LogTest, RedoWithNoStepsLeftBlocksRedo) {
  Start(4, 4);
  Move(kM1);
  OTahZpet();
  G().Hladina = 0;  // history without steps to take, as after a hand-off of no moves
  OTahDopredu();
  EXPECT_TRUE(G().NesmisDopredu);
  EXPECT_EQ(G().PoziceZaznam, 1);
  EXPECT_EQ(Cell(4, 6), 1);
}

// The solver's side of the hand-off: its line goes into the log ahead of the position.
void HandOff(const std::vector<TahRec>& line) {
  const Integer pz = G().PoziceZaznam;
  G().Hladina = 0;
  for (const TahRec& t : line) {
    ZaznamenejDoSouboru(t);
    ++G().Hladina;
  }
  G().PoziceZaznam = pz;
  G().NesmisDopredu = false;
}

TEST_F(LogTest, SolverLineLiesAheadOfThePositionAndRedoPlaysIt) {
  Start(4, 4);
  Move(kM1);
  Move(kM2);
  Move(kM3);
  OTahZpet();
  OTahZpet();  // position 3, history of two moves behind it
  const auto before = BoardRows();
  HandOff({kM2b});
  EXPECT_EQ(BoardRows(), before);
  EXPECT_EQ(G().PoziceZaznam, 3);
  EXPECT_EQ(G().Hladina, 1);
  EXPECT_EQ(Records(), (std::vector<Integer>{25, Ix(4, 6), Ix(4, 4), Ix(6, 5), Ix(4, 5)}));

  JedDoKonce();
  EXPECT_EQ(G().PoziceZaznam, 5);
  EXPECT_EQ(G().Hladina, 0);
  EXPECT_EQ(Cell(6, 5), 2);
  EXPECT_EQ(Cell(5, 5), 2);
  EXPECT_EQ(Cell(4, 5), 1);
}

TEST_F(LogTest, RestartGivesAFullBoardAndAnEmptyLog) {
  Start(4, 4);
  Move(kM1);
  Move(kM2);
  OTahZpet();
  EXPECT_FALSE(SamePicture(4, 5, 3, 5)) << "(4, 5) shows a hole, (3, 5) a peg";
  VsechnoZpet();
  EXPECT_TRUE(SamePicture(4, 5, 3, 5)) << "the whole board is redrawn full";
  EXPECT_EQ(BoardRows(), kCross);
  EXPECT_EQ(LogLength(), 0);
  EXPECT_EQ(std::filesystem::file_size(kMoveLogName), 0u);
  EXPECT_EQ(G().PoziceZaznam, 0);
  EXPECT_EQ(G().Hladina, 0);
  EXPECT_TRUE(G().HraPoprve);
  OTahZpet();
  OTahDopredu();
  EXPECT_EQ(BoardRows(), kCross);
  EXPECT_EQ(G().PoziceZaznam, 0);
}

// Every log operation ends the program with the file layer's error number when the log
// fails under it.
TEST_F(LogTest, EveryOperationEndsTheProgramWhenTheLogFails) {
  struct Case {
    const char* what;
    std::function<void()> breakLog;
    std::function<void()> op;
    int code;
  } cases[] = {
      {"start, closed", [] { G().Zaznam.Close(); }, [] { RecordStart(25); }, 103},
      {"start, full disk", [] { dos::testing::FailWritesAfter(0); }, [] { RecordStart(25); }, 101},
      {"move, closed", [] { G().Zaznam.Close(); }, [] { ZaznamenejDoSouboru(kM2); }, 103},
      {"move, full disk", [] { dos::testing::FailWritesAfter(1); },
       [] { ZaznamenejDoSouboru(kM2); }, 101},
      {"undo, closed", [] { G().Zaznam.Close(); }, [] { OTahZpet(); }, 103},
      {"undo, log cut short", [] { std::filesystem::resize_file(kMoveLogName, 4); },
       [] { OTahZpet(); }, 100},
      {"undo start, log emptied",
       [] {
         OTahZpet();
         std::filesystem::resize_file(kMoveLogName, 0);
       },
       [] { OTahZpet(); }, 100},
      {"redo, closed",
       [] {
         OTahZpet();
         G().Zaznam.Close();
       },
       [] { OTahDopredu(); }, 103},
      {"redo, log cut short",
       [] {
         OTahZpet();
         std::filesystem::resize_file(kMoveLogName, 5);
       },
       [] { OTahDopredu(); }, 100},
      {"redo all, closed",
       [] {
         OTahZpet();
         G().Zaznam.Close();
       },
       [] { JedDoKonce(); }, 103},
      {"restart, closed", [] { G().Zaznam.Close(); }, [] { VsechnoZpet(); }, 103},
      {"empty, closed", [] { G().Zaznam.Close(); }, [] { ClearLog(); }, 103},
      {"length, closed", [] { G().Zaznam.Close(); }, [] { LogLength(); }, 103},
  };
  for (const Case& c : cases) {
    Fresh();
    Start(4, 4);
    Move(kM1);
    c.breakLog();
    try {
      c.op();
      ADD_FAILURE() << c.what << ": no halt";
    } catch (const Halt& h) {
      EXPECT_EQ(h.code, c.code) << c.what;
      EXPECT_EQ(platform::CapturedConsole(), "Runtime error " + std::to_string(c.code) + "\n")
          << c.what;
    }
  }
}

// The log is a file of the current directory and may change under the running game. A record
// that is not a cell of the board, or a move whose cells are not two apart along one row or
// one column, ends the program as a short read does, before it touches the board or a file.
TEST_F(LogTest, RecordsThatDoNotFitTheBoardEndTheProgramUntouched) {
  const auto undo = [] { OTahZpet(); };
  const auto redo = [] { OTahDopredu(); };
  const Integer b = Ix(4, 6), t = Ix(4, 4);  // kM1
  struct Case {
    const char* what;
    std::vector<Integer> log;
    Integer position, steps;  // PoziceZaznam and Hladina
    std::function<void()> op;
  } cases[] = {
      {"undo, off the board both ways", {25, -1, 32767}, 3, 0, undo},
      {"undo, source 0", {25, 0, t}, 3, 0, undo},
      {"undo, target one past the board", {25, b, 50}, 3, 0, undo},
      {"undo, one apart", {25, b, Ix(4, 5)}, 3, 0, undo},
      {"undo, diagonal", {25, Ix(2, 2), t}, 3, 0, undo},
      {"undo, two apart in the index across a row's end", {25, Ix(7, 1), Ix(2, 2)}, 3, 0, undo},
      {"undo, nowhere", {25, b, b}, 3, 0, undo},
      {"undo of the starting hole, record 0", {0}, 1, 0, undo},
      {"undo of the starting hole, record 50", {50}, 1, 0, undo},
      {"redo of the starting hole, record -1", {-1, b, t}, 0, 2, redo},
      {"redo, three apart", {25, Ix(1, 4), t}, 1, 1, redo},
      {"redo, target 32767", {25, b, 32767}, 1, 1, redo},
      {"redo all", {25, b, t, Ix(2, 5), -32768}, 3, 1, [] { JedDoKonce(); }},
      {"save a game", {25, -1, 32767}, 3, 0, [] { UlozHru("HRA"); }},
  };
  for (const Case& c : cases) {
    Fresh();
    Start(4, 4);
    Move(kM1);
    ClearLog();
    WriteRecords(c.log);
    G().PoziceZaznam = c.position;
    G().Hladina = c.steps;
    G().NesmisDopredu = false;
    const auto board = BoardRows();
    const auto before = ReadFile(kMoveLogName);
    EXPECT_EQ(HaltCode(c.op), 100) << c.what;
    EXPECT_EQ(platform::CapturedConsole(), "Runtime error 100\n") << c.what;
    EXPECT_EQ(BoardRows(), board) << c.what;
    EXPECT_EQ(ReadFile(kMoveLogName), before) << c.what;
    EXPECT_FALSE(std::filesystem::exists("HRA.hra")) << c.what;
  }
}

// Random logs under random undo and redo: every step either applies records that fit the
// board or ends the program with error 100; the board keeps its size and its codes.
TEST_F(LogTest, RandomLogsNeverReachOutsideTheBoard) {
  std::mt19937 rng(20240611);
  const Integer values[] = {-32768, -1, 0, 1, 2, 3, 7, 8, 9, 23, 25, 27, 39, 47, 49, 50, 32767};
  auto record = [&]() -> Integer {
    if (rng() % 3 == 0) return static_cast<Integer>(rng());
    return values[rng() % std::size(values)];
  };
  for (int round = 0; round < 300; ++round) {
    Fresh();
    Start(4, 4);
    std::vector<Integer> log(1 + rng() % 12);
    for (Integer& r : log) r = record();
    ClearLog();
    WriteRecords(log);
    G().PoziceZaznam = static_cast<Integer>(rng() % 2 == 0 ? 1 + 2 * (rng() % 6) : log.size());
    G().Hladina = static_cast<Integer>(rng() % 8);
    G().NesmisDopredu = false;
    const int code = HaltCode([&] {
      for (int step = 0; step < 20; ++step) {
        switch (rng() % 3) {
          case 0:
            OTahZpet();
            break;
          case 1:
            OTahDopredu();
            break;
          default:
            JedDoKonce();
            break;
        }
      }
    });
    EXPECT_TRUE(code == -1 || code == 100) << round << ": " << code;
    ASSERT_EQ(G().Pole->cells.size(), 49u) << round;
    for (Byte c : G().Pole->cells) ASSERT_LE(c, 2) << round;
  }
}

// Only the records' places are checked, not the rules nor the cells' codes: the editor's "+-"
// clears or fills the board and keeps the log, so a game may go on over cells that are no
// longer (or not yet) holes. Jumps along both edges, in all four directions, are applied.
TEST_F(LogTest, MovesOnTheBoardAreAppliedWhateverTheCells) {
  Start(4, 4);
  const std::vector<Integer> log = {25,       Ix(1, 3), Ix(3, 3), Ix(7, 5), Ix(5, 5),
                                    Ix(1, 1), Ix(1, 3), Ix(7, 7), Ix(7, 5)};
  WriteRecords({log.begin() + 1, log.end()});
  G().Hladina = 4;
  G().NesmisDopredu = false;
  JedDoKonce();
  EXPECT_EQ(G().PoziceZaznam, 9);
  ASSERT_TRUE(UlozHru("HRA"));  // a saved game holds them as they are
  const std::vector<unsigned char> saved = ReadFile("HRA.hra");
  ASSERT_GE(saved.size(), 20u);
  for (std::size_t i = 0; i < log.size(); ++i) EXPECT_EQ(Decode16(&saved[2 + 2 * i]), log[i]) << i;
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"_.ooo..", "_ooooo.", "o_ooooo", "ooo_ooo",
                                                   "ooooo_o", ".ooooo_", "..ooo._"}));
  for (int k = 1; k <= 4; ++k) OTahZpet();
  EXPECT_EQ(G().PoziceZaznam, 1);
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"o.ooo..", "oooooo.", "oo_oooo", "ooo_ooo",
                                                   "oooo_oo", ".oooooo", "..ooo.o"}));
}

TEST_F(LogTest, LogThatCannotBeCreatedEndsWithItsMessage) {
  G().Zaznam.Close();
  std::filesystem::remove(kMoveLogName);
  std::filesystem::create_directory(kMoveLogName);
  try {
    CreateLog();
    FAIL() << "no halt";
  } catch (const Halt& h) {
    EXPECT_EQ(h.code, 1);
  }
  EXPECT_EQ(platform::CapturedConsole(), "Error 5: NO BYTES FREE TO CREATE HELP FILE zaznam.dat\n");
  EXPECT_EQ(platform::ConsoleAttribute(), 0x4E);
}

TEST(Records, AreSixteenBitsLeastSignificantByteFirst) {
  struct Case {
    Integer value;
    std::array<Byte, 2> bytes;
  } cases[] = {{0, {0x00, 0x00}},      {25, {0x19, 0x00}},    {0x1234, {0x34, 0x12}},
               {-1, {0xFF, 0xFF}},     {-2, {0xFE, 0xFF}},    {32767, {0xFF, 0x7F}},
               {-32768, {0x00, 0x80}}, {-32460, {0x34, 0x81}}};
  for (const Case& c : cases) {
    EXPECT_EQ(Encode16(c.value), c.bytes) << c.value;
    EXPECT_EQ(Decode16(c.bytes.data()), c.value) << c.value;
  }
}

TEST_F(LogTest, RecordsOnDiskAreLittleEndianAndAShortReadKeepsTheValue) {
  WriteRecords({25, -2, 300});
  WriteRecord(0x1234);
  EXPECT_EQ(ReadFile(kMoveLogName),
            (std::vector<unsigned char>{25, 0, 0xFE, 0xFF, 0x2C, 0x01, 0x34, 0x12}));
  G().Zaznam.Seek(0);
  EXPECT_EQ(ReadRecords(3), (std::vector<Integer>{25, -2, 300}));
  EXPECT_EQ(ReadRecord(), 0x1234);
  Integer v = 7;
  EXPECT_FALSE(TryReadRecord(v));  // at the log's end
  EXPECT_EQ(v, 7);
  std::filesystem::resize_file(kMoveLogName, 5);  // the third record cut in half
  G().Zaznam.Seek(1);
  EXPECT_TRUE(TryReadRecord(v));
  EXPECT_EQ(v, -2);
  EXPECT_FALSE(TryReadRecord(v));
  EXPECT_EQ(v, -2);
}

}  // namespace
