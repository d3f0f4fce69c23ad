// The solver's search, without any drawing: the working board, the ordered move lists with
// their pruning, the depth-first search for a line to one peg, and a faster search that
// finds the very same line.
//
// Sections: working board and move rules (WorkingBoard) · move lists (ZjistiTahy) · symmetry
// pruning · dead-position tests · the search (NajdiReseni) and its hooks · the game's use of
// it (Budget, FindLine).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/jump.h"
#include "board/move.h"
#include "platform/types.h"

namespace solver {

constexpr int kMaxSide = 15;
// Every legal move lands in an empty hole from one of four sides: 4 x 225 moves at most.
constexpr int kMaxMoves = 4 * kMaxSide * kMaxSide;

// A move list, indexed from 1 like the line it feeds; the count is held by the caller.
struct TTahy {
  std::array<TahRec, kMaxMoves + 1> t;
  TahRec& operator[](int i) { return t[static_cast<std::size_t>(i)]; }
  const TahRec& operator[](int i) const { return t[static_cast<std::size_t>(i)]; }
};

// The five symmetries the pruning knows, indexed from 1: mirror in the vertical centre line,
// mirror in the horizontal centre line, half-turn, mirror in the diagonal from the top-left
// corner, mirror in the diagonal from the top-right corner.
using TSym = std::array<bool, 6>;

// The working board of one solver run and the rules the search asks of it. Po2[y][x] with
// x, y from 1; only rows 1..PoleVyska and columns 1..PoleSirka belong to the position.
class WorkingBoard {
 public:
  WorkingBoard() = default;
  // An empty board (all cells without a hole) of the given size (1..15 each).
  WorkingBoard(Byte width, Byte height);
  // Copies a row-major board of codes 0/1/2 (width * height cells) and counts its pegs.
  static WorkingBoard FromCells(Byte width, Byte height, const std::vector<Byte>& cells);

  Byte PoleSirka = 0, PoleVyska = 0;
  Byte Po2[kMaxSide + 1][kMaxSide + 1] = {};
  Word PocetZervin = 0;
  // Step 2 of ZjistiTahy, the lonely-peg cut, is made (the search as written); the complete
  // search turns it off (Options::lonelyCut), and every copy of the board carries the rule.
  bool lonelyCut = true;

  Byte At(int x, int y) const { return Po2[y][x]; }
  void Set(int x, int y, Byte code) { Po2[y][x] = code; }
  // Recounts PocetZervin from the cells.
  void CountPegs();

  // Both cells behind (kx, ky), seen from side Smer (1 left, 2 above, 3 right, 4 below),
  // hold pegs. Bounds are tested before any cell is read.
  bool MuzuSkocit(Integer kx, Integer ky, Byte Smer) const {
    return board::CanJumpInto(PoleSirka, PoleVyska, kx, ky, Smer,
                              [this](int x, int y) { return Peg(x, y); });
  }
  // The side from which the move arrives at its target.
  static Byte ZjistiSmerTahu(Byte ox, Byte oy, Byte kx, Byte ky);
  // Legal moves after the move minus legal moves before it, by a count of the cells around
  // it. The move must be legal here; otherwise the run ends (Halt, code 1).
  Shortint ZjistiPrirustekTahu(Byte ox, Byte oy, Byte kx, Byte ky) const;
  // Every legal move, in generation order (targets row by row, sides 1..4).
  void GenerateMoves(TTahy& Tahs, Word& PocTah) const;
  // The ordered list of moves the search tries (empty: nothing to try).
  void ZjistiTahy(TTahy& Tahs, Word& PocTah) const;

  // Which of the five symmetries the position has (exact; 4 and 5 only on square boards).
  void ZjistiSymetrie(TSym& Sym) const;
  bool SymetriePodleOsyY() const;
  bool SymetriePodleOsyX() const;
  bool SymetriePodlePreklopeni() const;
  bool SymetriePodleDiagonalyYrovno_minusX() const;
  bool SymetriePodleDiagonalyYrovnoX() const;
  // The image of a move under symmetry k (1..5), in 16-bit arithmetic.
  void MoveImage(int k, const TahRec& t, Integer& ox, Integer& oy, Integer& kx, Integer& ky) const;

  // Some peg has no peg among the 20 cells of the 5 x 5 square around it without corners.
  bool OsamelyZervinek() const;
  // The pegs form exactly one solid rectangle three wide or three tall.
  bool NesmyslneTahy() const;
  Byte TriExistVodorovne(Byte CisRad) const;
  bool TriNalezeny(Byte rad, Byte kde) const;
  Byte TriExistSvisle(Byte CisSlo) const;
  bool TriNalezenySvisle(Byte slo, Byte kde) const;

  // Step 5 of ZjistiTahy: removes the moves whose image under a symmetry of the position
  // stands earlier in the list.
  void RemoveSymmetric(TTahy& Tahs, Word& PocTah) const;
  // The same with the position's symmetries already known.
  void RemoveImages(const TSym& Symetrie, TTahy& Tahs, Word& PocTah) const;

  // Makes and takes back a move on the board (codes only; PocetZervin is the caller's).
  void MakeMove(const TahRec& t);
  void UndoMove(const TahRec& t);

 private:
  bool Peg(int x, int y) const { return Po2[y][x] == 1; }
  bool Empty(int x, int y) const { return Po2[y][x] == 2; }
  bool ReallySam(int x, int y) const;
};

// What the search tells the screen, and where it asks whether to stop. The search calls
// VnorujiSeDal only for positions with at least 9 pegs and Prepis only when at least 8 pegs
// are left, so a screen draws every call it gets.
class Hooks {
 public:
  virtual ~Hooks() = default;
  // Moves of this level not yet started, the one about to start included.
  virtual void VnorujiSeDal(Word /*zervik*/) {}
  // Blots out the number drawn last.
  virtual void Prepis() {}
  // Polls once; sets q when the player cancels (never clears it).
  virtual void TestToQuit(bool& /*q*/) {}
};

struct Options {
  bool fast = true;             // table of failed positions and the class test
  std::uint64_t nodeLimit = 0;  // 0: none; otherwise stop (as a cancel) after this many
  std::size_t tableBytes = std::size_t{512} << 20;  // the table's memory bound
  // Threads that help a fast search which runs long: they search the moves it has still to
  // try and fill the table with the positions that fail. The line found stays the same.
  int helpers = DefaultHelpers();
  // Nodes the search makes alone before they start: searches of fewer (the 33-hole starts of
  // 25,000 nodes) would only pay for them.
  std::uint64_t helpersAfter = 30000;
  int helperMinPegs = 12;  // positions with fewer pegs are left to the search itself
  // The lonely-peg cut of the search as written (WorkingBoard::OsamelyZervinek). It gives up
  // positions in which other pegs could still come to the lonely one, some of them solvable;
  // FindLine's complete search goes without it.
  bool lonelyCut = true;
  // The positions of few pegs known to succeed, where the program carries them (endgame.h).
  bool endgame = true;
  // One thread fewer than the processors the process may use, at most 15.
  static int DefaultHelpers();
};

// What the game's solver may take of the player's machine: threads in all (the search's own
// and its helpers') and the memory bound of its table in MiB.
struct Budget {
  static constexpr int kMaxThreads = 16;
  static constexpr std::size_t kDefaultMemoryMiB = 512, kMaxMemoryMiB = 65536;
  int threads = DefaultThreads();
  std::size_t memoryMiB = kDefaultMemoryMiB;
  // Half the processors the process may run on (a container or taskset may narrow them),
  // at least one and at most kMaxThreads.
  static int DefaultThreads();
  // The options of the fast search within the budget: threads - 1 helpers.
  Options ToOptions() const;
};

struct Result {
  bool nalezl = false;            // a line to one peg was found (also when cancelled after)
  bool quit = false;              // cancelled by the player or by the node limit
  bool limit = false;             // the node limit ran out
  std::vector<TahRec> Tahy;       // the line found, first move first
  std::uint64_t nodes = 0;        // positions whose move list was built
  std::size_t tableBytes = 0;     // memory the table of failed positions took
  std::uint64_t helperNodes = 0;  // positions the helper threads searched
  bool complete = false;          // FindLine: the complete search ran (the first found none)
  // Moves skipped because the table held the position they lead to as failed, or the endgame
  // filter did not hold it as succeeding: neither made nor entered, so not among the nodes.
  std::uint64_t tableHits = 0;
  // Cancelled or stopped by the node limit without a line: the moves on its path then.
  std::vector<TahRec> path;
};

// Searches depth-first from the board's position for a line to one peg, exactly as the
// plain search orders and prunes it; with options.fast, work that cannot lead to a line is
// skipped, and the line found is the same.
Result NajdiReseni(const WorkingBoard& start, Hooks& hooks, const Options& options = {});

// The solver as the game hands its line over. The search as written (NajdiReseni with the
// options) runs first, so every line it finds stays the same. Only when it finds none and
// was not stopped does the complete search follow: the same search without the lonely-peg
// cut, with a table of failed positions of its own (its failures are not the first
// search's). Every cut it keeps is sound: the block cut and the class test (both by the
// diagonal three-colourings), the symmetry pruning (a move's mirror image leads to the
// mirror image of its position) and the mobility filter (it drops only moves that leave two
// pegs or more and no move). So it finds a line whenever one exists. The same hooks serve
// both searches, a cancel stops either, and a node limit counts the nodes of both; nodes and
// helperNodes (and tableHits) are the sums, tableBytes the larger of the two.
Result FindLine(const WorkingBoard& start, Hooks& hooks, const Options& options = {});

// The image of cell (x, y) of a W x H board under map k: 0 the identity, 1 to 5 the
// symmetries of the move lists (mirror in the vertical centre line, in the horizontal one,
// the half-turn, the mirror in the diagonal from the top-left corner, in the one from the
// top-right corner), 6 and 7 the quarter turns (square boards only).
inline void CellImage(int k, int W, int H, int x, int y, int& ix, int& iy) {
  switch (k) {
    case 0:
      ix = x;
      iy = y;
      break;
    case 1:
      ix = W + 1 - x;
      iy = y;
      break;
    case 2:
      ix = x;
      iy = H + 1 - y;
      break;
    case 3:
      ix = W + 1 - x;
      iy = H + 1 - y;
      break;
    case 4:
      ix = y;
      iy = x;
      break;
    case 5:
      ix = W + 1 - y;
      iy = H + 1 - x;
      break;
    case 6:
      ix = W + 1 - y;
      iy = x;
      break;
    default:
      ix = y;
      iy = H + 1 - x;
      break;
  }
}

// The ordering of a move list: largest increment first, equal increments in their list
// order. A stable insertion sort gives exactly what passes of neighbour exchanges give.
inline void SortByIncrement(TTahy& Tahs, Shortint* increments, int n) {
  for (int i = 2; i <= n; ++i) {
    const TahRec t = Tahs[i];
    const Shortint inc = increments[i];
    int j = i - 1;
    while (j >= 1 && increments[j] < inc) {
      Tahs[j + 1] = Tahs[j];
      increments[j + 1] = increments[j];
      --j;
    }
    Tahs[j + 1] = t;
    increments[j + 1] = inc;
  }
}

// No single peg can remain anywhere on the board from this position: for both diagonal
// three-colourings the parities of the colour counts rule out every hole.
bool UnsolvableByClass(const WorkingBoard& p);

}  // namespace solver
