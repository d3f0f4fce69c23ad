// The positions of few pegs from which the search succeeds, known before it starts.
//
// Most of a search's nodes hold few pegs, and almost all of them fail. The positions of up to
// k pegs from which the search as written succeeds can be listed backwards, level by level:
// a single peg succeeds (its list is empty and one peg is left), and a position of n pegs
// succeeds exactly when neither the lonely-peg cut nor the block cut gives it up and one of
// its jumps leads to a position of n - 1 pegs that succeeds. The mobility filter and the
// symmetry pruning never drop such a jump (the first drops only moves into positions that
// have no move and at least two pegs, which fail; the second drops a move only for its
// mirror image, whose position succeeds as well), and the ordering decides which line is
// found, never whether. So a search that meets a position of up to k pegs which is not
// listed may skip it as failed, and the line it finds stays the same.
//
// The lists for the two standard boards, the 33-hole cross to 14 pegs (27.7 million positions
// up to symmetry) and the 37-cell board to 13 (50.5 million), are made when the program is
// built (tools/endgamegen) into the images of filters, installed with the program's data:
// blocked Bloom filters of 32 and 64 MiB, one cache line a lookup. A filter answers "listed"
// for every listed position and for a few of the others (about 1 % of random positions on
// either board), which the search then searches as it would without it: the line stays the
// same either way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "solver/search.h"
#include "solver/word_memory.h"

namespace solver {

// The smallest images (keys.h, one bit per hole) of the positions of the board's shape with 1
// to maxPegs pegs from which the search with the lonely-peg cut succeeds, in no order.
std::vector<std::uint64_t> SucceedingPositions(const WorkingBoard& shape, int maxPegs);

class EndgameFilter {
 public:
  static constexpr int kBlockWords = 8;  // one cache line a block

  // A filter over `blocks` blocks (a power of two) at `words`, of keys mixed by the failure
  // table's KeyMix, which answers for positions of up to maxPegs pegs.
  EndgameFilter(int maxPegs, const std::uint64_t* words, std::size_t blocks)
      : maxPegs_(maxPegs), words_(words), mask_(blocks - 1) {}

  // The words of a filter of these mixed keys, in the fewest blocks (a power of two) that
  // give each key at least kMinBits bits.
  static std::vector<std::uint64_t> Make(const std::vector<std::uint64_t>& mixed);
  static constexpr int kMinBits = 7;

  int MaxPegs() const { return maxPegs_; }
  // True for every key the filter was made of (and for a few others). All of the key's bits
  // are read before the one test: a loop that left at the first bit missing took a branch
  // whose way no guess could know.
  bool Contains(std::uint64_t m) const {
    const std::uint64_t* b = Block(m);
    bool all = true;
    for (int i = 0; i < kProbes; ++i) all &= (b[Word(m, i)] & Bit(m, i)) != 0;
    return all;
  }
  void Prefetch(std::uint64_t m) const { PrefetchLine(Block(m)); }

 private:
  // The bits a key sets in its block: nine bits of Spread each, the word and the bit in it.
  static constexpr int kProbes = 7;
  static std::uint64_t Spread(std::uint64_t m) {
    m ^= m >> 29;
    m *= 0xBF58476D1CE4E5B9ull;
    return m ^ m >> 32;
  }
  static int Word(std::uint64_t m, int i) { return static_cast<int>(Spread(m) >> (9 * i + 6) & 7); }
  static std::uint64_t Bit(std::uint64_t m, int i) {
    return std::uint64_t{1} << (Spread(m) >> (9 * i) & 63);
  }
  const std::uint64_t* Block(std::uint64_t m) const { return words_ + (m & mask_) * kBlockWords; }

  int maxPegs_;
  const std::uint64_t* words_;
  std::size_t mask_;
};

// A filter as the program carries it: a header that names the board's shape, then the
// filter's words, in the byte order of the machine that made it: one of the other order reads
// `order` wrong and goes without. The header fills two cache lines, so that each block of an
// image that starts on a line has a line of its own.
struct EndgameImageHeader {
  static constexpr char kMagic[8] = {'Z', 'V', 'E', 'N', 'D', 'G', '0', '1'};
  static constexpr std::uint64_t kOrder = 0x0102030405060708;
  char magic[8];
  std::uint64_t order;
  std::uint32_t width, height;
  std::uint32_t rows[kMaxSide];  // the holes of each row, bit x - 1 for column x
  std::uint32_t maxPegs;
  std::uint32_t unused[8];
  std::uint64_t blocks;
};
static_assert(sizeof(EndgameImageHeader) == 128);

// The boards whose positions of few pegs the program carries: the name of the image among the
// program's data, the board's holes ("o") and the most pegs listed. One more peg on either
// would take twice the data or more; on the 37-cell board, whose 14-peg level alone holds 75
// million positions, that would buy its slowest starts too little.
struct CarriedShape {
  const char* file;
  const char* rows[7];
  int maxPegs;
};
inline constexpr CarriedShape kCarriedShapes[] = {
    {"endgame-cross.bin",
     {"..ooo..", "..ooo..", "ooooooo", "ooooooo", "ooooooo", "..ooo..", "..ooo.."},
     14},
    {"endgame-standard.bin",
     {"..ooo..", ".ooooo.", "ooooooo", "ooooooo", "ooooooo", ".ooooo.", "..ooo.."},
     13},
};
// The shape's board, every hole holding a peg.
WorkingBoard BoardOf(const CarriedShape& shape);

// The image of a filter of the shape's succeeding positions to maxPegs pegs.
std::vector<unsigned char> MakeEndgameImage(const WorkingBoard& shape, int maxPegs);

// An image of `size` bytes is one: its header, of this byte order, and its words all there.
bool WholeEndgameImage(const unsigned char* image, std::size_t size);

// The filter that an image of `size` bytes holds for the board's shape, or none when the image
// is for another shape or is not whole. The filter reads the image, which must outlive it.
std::optional<EndgameFilter> ReadEndgameImage(const WorkingBoard& board, const unsigned char* image,
                                              std::size_t size);

// The filter the program carries for this board's shape (one of kCarriedShapes), or none
// (endgame_file.cpp).
std::optional<EndgameFilter> CarriedEndgame(const WorkingBoard& board);

}  // namespace solver
