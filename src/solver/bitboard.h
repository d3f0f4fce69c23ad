// The move list of the search built on one 64-bit word per cell code, for boards whose rows,
// each with two empty columns of padding, fit in 64 bits (7 x 7 and smaller ones). It gives
// the list the working board's ZjistiTahy gives, faster: the jumps of a position are four
// shifted masks, the increment of a move is the difference of two such counts, and the
// lonely-peg test is one mask of the 20 cells around every peg.
#pragma once
#include <bit>
#include <cstdint>

#include "solver/search.h"

namespace solver {

class BitBoard {
 public:
  static bool Fits(const WorkingBoard& p) { return (p.PoleSirka + 2) * p.PoleVyska <= 64; }
  // The most legal moves a position of such a board has: four into each of its holes.
  static constexpr int kMaxMoves = 4 * 64;

  explicit BitBoard(const WorkingBoard& p) : S(p.PoleSirka + 2) {
    Byte cx[64] = {}, cy[64] = {};  // each hole's cell, by its bit
    for (int y = 1; y <= p.PoleVyska; ++y)
      for (int x = 1; x <= p.PoleSirka; ++x) {
        if (p.At(x, y) == 1) peg |= Bit(x, y);
        if (p.At(x, y) == 2) empty |= Bit(x, y);
        const int b = (y - 1) * S + x;
        cx[b] = static_cast<Byte>(x);
        cy[b] = static_cast<Byte>(y);
      }
    // Each jump made once, from the cells of its source and target; the lists copy it.
    const int step[4] = {1, S, -1, -S};
    for (int b = 0; b < 64; ++b)
      for (int side = 0; side < 4; ++side) {
        const int from = b - 2 * step[side];
        if (from >= 0 && from < 64) jump_[b][side] = TahRec{cx[from], cy[from], cx[b], cy[b]};
      }
  }

  // The three cells of a move change: source and jumped cell empty, target a peg.
  void Toggle(const TahRec& t) {
    const std::uint64_t m =
        Bit(t.ox, t.oy) | Bit((t.ox + t.kx) / 2, (t.oy + t.ky) / 2) | Bit(t.kx, t.ky);
    peg ^= m;
    empty ^= m;
  }

  // The same list as p.ZjistiTahy, p being the working board this mirrors.
  void ZjistiTahy(const WorkingBoard& p, TTahy& Tahs, Word& PocTah) const {
    char tags[kMaxMoves + 1];
    ZjistiTahy(
        p, Tahs, PocTah, [&p](TSym& s) { p.ZjistiSymetrie(s); }, tags,
        [](const TahRec&, int) { return char{0}; }, [](const char*, int) { return false; });
  }

  // The same list, each move with a tag beside it: tagOf(move, side), side 0 to 3 for the
  // sides 1 to 4 the move comes from (in the search, the table key of the position the move
  // leads to, whose table line it asks for), is made as soon as the move is known to pass
  // the mobility filter, before the pruning and the ordering, so that the line is on its way
  // while they run. tags[i] belongs to Tahs[i]. symOf fills in the position's symmetries; it
  // is only asked where two moves or more are left to prune.
  //
  // failAll(madeTags, n) is asked, where the position has no symmetry to prune by, whether
  // every one of the n moves is known to lead to a failed position. When it says so, the list
  // is left unordered and unwritten, PocTah is the number of its moves, and the answer true:
  // the caller skips them all at once. Always inline: the compiler made it a call of its own,
  // which was slower (37-cell board, one thread: 1 to 2 %).
  template <typename SymOf, typename Tag, typename TagOf, typename FailAll>
  [[gnu::always_inline]] bool ZjistiTahy(const WorkingBoard& p, TTahy& Tahs, Word& PocTah,
                                         SymOf&& symOf, Tag* tags, TagOf&& tagOf,
                                         FailAll&& failAll) const {
    // 1. Every legal move: targets in bit order (rows, then columns), sides 1 to 4.
    std::uint64_t z[4];
    Into(peg, empty, z);
    // 2. and 3. The dead positions.
    const std::uint64_t all = z[0] | z[1] | z[2] | z[3];
    if (all == 0 || (p.lonelyCut && p.PocetZervin > 1 && (peg & ~Around(peg)) != 0) ||
        (p.PocetZervin % 3 == 0 && SolidBlock())) {
      PocTah = 0;
      return false;
    }
    // 4. The number of legal moves. 6. The mobility filter, as the moves are generated: each
    // move's increment comes from the bits of its three cells, and only the moves it keeps
    // get their tags. Done before 5. it keeps the same moves: a move and its mirror image in
    // a symmetric position lead to mirror images, with as many moves each, so the filter
    // keeps both or neither, and the pruning of the moves it keeps goes as among all.
    //
    // The moves are made side by side rather than target by target: each carries its place
    // in the generation order (target bit, then side) in an ordering key, so that the order
    // of the list comes from the keys alone.
    const int v =
        std::popcount(z[0]) + std::popcount(z[1]) + std::popcount(z[2]) + std::popcount(z[3]);
    const int step[4] = {1, S, -1, -S};  // from the source towards the target
    TahRec made[kMaxMoves];
    Tag madeTags[kMaxMoves];
    std::uint32_t order[kMaxMoves];
    // The top halves of the first keys, for the count of step 7 (past kRanked moves that count
    // is not used: the row then wraps and holds nothing of use).
    alignas(16) std::int16_t row[kRanked] = {};
    int n = 0;
    for (int side = 0; side < 4; ++side)
      for (std::uint64_t left = z[side]; left != 0; left &= left - 1) {
        const int b = std::countr_zero(left);
        const int mid = b - step[side];
        const std::uint64_t m = std::uint64_t{1} << b | std::uint64_t{1} << mid |
                                std::uint64_t{1} << (mid - step[side]);
        const int inc = Count(peg ^ m, empty ^ m) - v;
        if (p.PocetZervin > 2 && v + inc <= 0) continue;
        const TahRec t = jump_[b][side];
        made[n] = t;
        madeTags[n] = tagOf(t, side);
        order[n] = OrderKey(inc, b * 4 + side, n);
        row[n & (kRanked - 1)] = static_cast<std::int16_t>(order[n] >> 16);
        ++n;
      }
    PocTah = static_cast<Word>(n);
    if (n == 0) return false;
    // 5. The mirror images pruned, which needs the list in generation order: only where the
    // position has a symmetry.
    if (n >= 2) {
      TSym sym;
      symOf(sym);
      if (sym[1] || sym[2] || sym[3] || sym[4] || sym[5]) {
        Symmetric(p, sym, Tahs, PocTah, tags, made, madeTags, order, n);
        return false;
      }
    }
    if (failAll(madeTags, n)) return true;
    // 7. Largest increment first, ties in generation order: the keys are unique, so each
    // move's place in the ordered list is the number of keys larger than its own. The count
    // has no branch to guess: the comparisons of an insertion sort went either way as the
    // data had it and cost more (37-cell board, hole (2,4), one thread: about a tenth).
    if (n <= kRanked) {
      Lanes16 low, high;
      __builtin_memcpy(&low, row, sizeof low);
      __builtin_memcpy(&high, row + 8, sizeof high);
      Lanes16 lowLarger = {}, highLarger = {};
      for (int j = 0; j < kRanked; ++j) {  // the zeros past n are smaller than every key
        const Lanes16 key = Lanes16{} + row[j];
        lowLarger -= low < key;  // a true lane is -1
        highLarger -= high < key;
      }
      std::int16_t larger[kRanked];
      __builtin_memcpy(larger, &lowLarger, sizeof lowLarger);
      __builtin_memcpy(larger + 8, &highLarger, sizeof highLarger);
      for (int i = 0; i < n; ++i) {
        Tahs[larger[i] + 1] = made[i];
        tags[larger[i] + 1] = madeTags[i];
      }
      return false;
    }
    Ordered(order, n, made, madeTags, Tahs, tags);
    return false;
  }

  // The pegs form one solid rectangle three wide or three tall: what the working board's
  // NesmyslneTahy finds, from the pegs' bounding box.
  bool SolidBlock() const {
    if (peg == 0) return false;
    const int y0 = std::countr_zero(peg) / S, y1 = (63 - std::countl_zero(peg)) / S;
    // A solid block of h rows holds 3h pegs unless it is 3 tall.
    if (y1 - y0 != 2 && std::popcount(peg) != 3 * (y1 - y0 + 1)) return false;
    std::uint64_t cols = 0;
    for (int y = y0; y <= y1; ++y) cols |= peg >> (y * S);
    cols &= (std::uint64_t{1} << S) - 1;
    const int x0 = std::countr_zero(cols), x1 = 63 - std::countl_zero(cols);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w != 3 && h != 3) return false;
    const std::uint64_t row = ((std::uint64_t{1} << w) - 1) << x0;
    std::uint64_t block = 0;
    for (int y = y0; y <= y1; ++y) block |= row << (y * S);
    return peg == block;
  }

  // The number of legal moves of the position.
  int Count(std::uint64_t pg, std::uint64_t em) const {
    std::uint64_t z[4];
    Into(pg, em, z);
    return std::popcount(z[0]) + std::popcount(z[1]) + std::popcount(z[2]) + std::popcount(z[3]);
  }

 private:
  std::uint64_t Bit(int x, int y) const { return std::uint64_t{1} << ((y - 1) * S + x); }
  // Empty holes that a peg reaches by a jump from side 1 (left), 2 (above), 3 (right) or 4
  // (below): those next to two pegs in a line, found from the pegs with a peg just before
  // them in their row or column. The padding columns hold no hole, so a shift along a row
  // never finds a jump that wraps into the next row.
  void Into(std::uint64_t pg, std::uint64_t em, std::uint64_t z[4]) const {
    const std::uint64_t row = pg & pg << 1, column = pg & pg << S;
    z[0] = em & row << 1;
    z[1] = em & column << S;
    z[2] = em & row >> 2;
    z[3] = em & column >> 2 * S;
  }
  // Cells with a peg among the 20 around them (the 5 x 5 square without centre and corners):
  // two to either side in the row, two to either side in the rows above and below, one to
  // either side two rows away. Two columns of padding keep the shifts within their rows.
  std::uint64_t Around(std::uint64_t pg) const {
    const std::uint64_t near = pg << 1 | pg >> 1, beside = near | pg << 2 | pg >> 2;
    const std::uint64_t three = pg | near, five = pg | beside;
    return beside | five << S | five >> S | three << 2 * S | three >> 2 * S;
  }

  // A move's ordering key: its increment above (a move changes three cells, which take part
  // in at most 36 moves, so it lies within 64 of zero, and the key's top 16 bits fit a
  // signed 16-bit word), then its place in the generation order (earlier ones larger) and,
  // below, where it was made. Larger keys come first.
  static std::uint32_t OrderKey(int inc, int place, int at) {
    return static_cast<std::uint32_t>(inc + 64) << 24 |
           static_cast<std::uint32_t>(255 - place) << 16 | static_cast<std::uint32_t>(at);
  }
  // Lists of up to this many moves are ordered by counting, in the lanes of two vectors.
  static constexpr int kRanked = 16;
  using Lanes16 = std::int16_t __attribute__((vector_size(16)));
  // Insertion sort of a few keys, largest first.
  static void SortDown(std::uint32_t* keys, int n) {
    for (int i = 1; i < n; ++i) {
      const std::uint32_t k = keys[i];
      int j = i - 1;
      while (j >= 0 && keys[j] < k) {
        keys[j + 1] = keys[j];
        --j;
      }
      keys[j + 1] = k;
    }
  }
  // Steps 5 and 7 where the position has a symmetry: the list in generation order, pruned,
  // then the moves left in the order of their keys, which is that of the stable sort of
  // SortByIncrement.
  template <typename Tag>
  static void Symmetric(const WorkingBoard& p, const TSym& sym, TTahy& Tahs, Word& PocTah,
                        Tag* tags, const TahRec* made, const Tag* madeTags, std::uint32_t* order,
                        int n) {
    std::uint32_t byPlace[kMaxMoves];
    for (int i = 0; i < n; ++i) byPlace[i] = order[i] & 0x00FFFFFFu;  // the place alone
    Ordered(byPlace, n, made, madeTags, Tahs, tags);
    std::uint32_t keys[kMaxMoves + 1];
    for (int i = 0; i < n; ++i) keys[i + 1] = order[byPlace[i] & 0xFFFF] & 0xFFFF0000u;
    RemoveImages(p, sym, Tahs, tags, keys, n);
    TahRec listed[kMaxMoves];
    Tag listedTags[kMaxMoves];
    for (int i = 0; i < n; ++i) {
      order[i] = keys[i + 1] | static_cast<std::uint32_t>(i);
      listed[i] = Tahs[i + 1];
      listedTags[i] = tags[i + 1];
    }
    Ordered(order, n, listed, listedTags, Tahs, tags);
    PocTah = static_cast<Word>(n);
  }
  // The moves in the order of their keys, largest first: each key holds, below, where its
  // move is among `made`.
  template <typename Tag>
  static void Ordered(std::uint32_t* order, int n, const TahRec* made, const Tag* madeTags,
                      TTahy& Tahs, Tag* tags) {
    SortDown(order, n);
    for (int i = 0; i < n; ++i) {
      const int k = static_cast<int>(order[i] & 0xFFFF);
      Tahs[i + 1] = made[k];
      tags[i + 1] = madeTags[k];
    }
  }

  // WorkingBoard::RemoveImages, the tags and ordering keys removed with their moves.
  template <typename Tag>
  static void RemoveImages(const WorkingBoard& p, const TSym& Symetrie, TTahy& Tahs, Tag* tags,
                           std::uint32_t* keys, int& PocTah) {
    for (int k = 1; k <= 5; ++k) {
      if (!Symetrie[k]) continue;
      const int m = PocTah;
      for (int i = 1; i <= m; ++i)
        for (int j = i + 1; j <= PocTah; ++j) {
          Integer ox, oy, kx, ky;
          p.MoveImage(k, Tahs[j], ox, oy, kx, ky);
          const TahRec& a = Tahs[i];
          if (a.ox == ox && a.oy == oy && a.kx == kx && a.ky == ky) {
            for (int r = j; r < PocTah; ++r) {
              Tahs[r] = Tahs[r + 1];
              tags[r] = tags[r + 1];
              keys[r] = keys[r + 1];
            }
            --PocTah;
            break;
          }
        }
    }
  }

  int S;  // bits per row: the width and two columns of padding
  std::uint64_t peg = 0, empty = 0;
  TahRec jump_[64][4] = {};  // each jump, by its target's bit and the side it comes from
};

}  // namespace solver
