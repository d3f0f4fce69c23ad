// Positions as bits over the board's holes, and their images under the symmetries of the
// board's shape: the keys of the table of failed positions.
//
// The table shares one entry among the images of a position under the symmetries of the
// board's shape. That is sound because success from a position is the same for all its
// images. By induction on the number of pegs: the lonely-peg and block cuts and the legal
// moves are invariant under any symmetry of the shape; the mobility filter drops only moves
// into positions with no move and at least two pegs, which fail; the symmetry pruning drops a
// move only when, under a symmetry of the current position, its image is a move still in the
// list, and the two resulting positions are images of each other (a chain of such drops ends
// at a kept move, the symmetries composing). So the search succeeds from a position exactly
// when some legal move leads to a position from which it succeeds, when the position is not
// cut: a statement about the position alone that holds for its images too. The ordering
// decides which line is found, never whether.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/search.h"

namespace solver {

// A position's key: one bit per hole, with the two top bits of the last word left free for
// the table's marks.
template <int W>
using Key = std::array<std::uint64_t, W>;

constexpr int KeyWords(int holes) {
  return (holes + 2 + 63) / 64;
}

// Map g of CellImage (0 to 7; the last four only on a square board) takes the board's holes
// onto its holes.
inline bool KeepsShape(const WorkingBoard& p, int g) {
  const int W = p.PoleSirka, H = p.PoleVyska;
  if (g >= 4 && W != H) return false;
  for (int y = 1; y <= H; ++y)
    for (int x = 1; x <= W; ++x) {
      int ix, iy;
      CellImage(g, W, H, x, y, ix, iy);
      if ((p.Po2[y][x] != 0) != (p.Po2[iy][ix] != 0)) return false;
    }
  return true;
}

template <int W>
bool Less(const Key<W>& a, const Key<W>& b) {
  for (int w = W - 1; w > 0; --w)
    if (a[w] != b[w]) return a[w] < b[w];
  return a[0] < b[0];
}

template <int W>
class Keys {
 public:
  explicit Keys(const WorkingBoard& p) {
    const int W_ = p.PoleSirka, H = p.PoleVyska;
    int holes = 0;
    for (int y = 1; y <= H; ++y)
      for (int x = 1; x <= W_; ++x) index_[y][x] = p.Po2[y][x] != 0 ? holes++ : -1;
    // The eight maps of a rectangle onto itself (the last four only when square); keep
    // those that map the board's shape onto itself.
    for (int g = 0; g < 8; ++g) {
      if (!KeepsShape(p, g)) continue;
      slot_[g] = n_;
      for (int y = 1; y <= H; ++y)
        for (int x = 1; x <= W_; ++x) {
          if (index_[y][x] < 0) continue;
          int ix, iy;
          CellImage(g, W_, H, x, y, ix, iy);
          const int b = index_[iy][ix];
          mask_[index_[y][x]][n_][static_cast<std::size_t>(b >> 6)] |= std::uint64_t{1} << (b & 63);
        }
      ++n_;
    }
    // The places of the maps the shape lacks repeat the identity: the smallest image stays
    // the same, and every loop over the images has a fixed length.
    for (int g = n_; g < kImages; ++g)
      for (int c = 0; c < holes; ++c) mask_[c][g] = mask_[c][0];
    // Each jump's three cells in each image at once, by its target hole and the side it
    // comes from (the jumps that stay on the board's holes).
    moves_.resize(static_cast<std::size_t>(holes) * 4 * kImages);
    for (int y = 1; y <= H; ++y)
      for (int x = 1; x <= W_; ++x) {
        if (index_[y][x] < 0) continue;
        static constexpr int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
        for (int v = 0; v < 4; ++v) {
          const int mx = x + dx[v], my = y + dy[v], ox = x + 2 * dx[v], oy = y + 2 * dy[v];
          if (ox < 1 || ox > W_ || oy < 1 || oy > H || index_[my][mx] < 0 || index_[oy][ox] < 0)
            continue;
          Key<W>* m = &moves_[static_cast<std::size_t>(index_[y][x] * 4 + v) * kImages];
          for (int g = 0; g < kImages; ++g)
            for (int w = 0; w < W; ++w)
              m[g][w] =
                  mask_[Cell(x, y)][g][w] ^ mask_[Cell(mx, my)][g][w] ^ mask_[Cell(ox, oy)][g][w];
        }
      }
    for (int y = 1; y <= H; ++y)
      for (int x = 1; x <= W_; ++x)
        if (p.Po2[y][x] == 1) Flip(x, y);
  }

  // The symmetries 1 to 5 of the move lists that the position has: those of the shape under
  // which the position is its own image.
  void Symetrie(TSym& sym) const {
    sym[0] = false;
    for (int k = 1; k <= 5; ++k) sym[k] = slot_[k] >= 0 && images_[slot_[k]] == images_[0];
  }

  // A move changes its three cells in every image.
  void Toggle(const TahRec& t) {
    const Key<W>* m = MoveBits(t, Side(t));
    for (int g = 0; g < kImages; ++g)
      for (int w = 0; w < W; ++w) images_[g][w] ^= m[g][w];
  }

  // The key that Canonical would give after move t, without making the move; side is the
  // side it comes from (Side), when known.
  Key<W> CanonicalAfter(const TahRec& t) const { return CanonicalAfter(t, Side(t)); }
  Key<W> CanonicalAfter(const TahRec& t, int side) const {
    const Key<W>* m = MoveBits(t, side);
    Key<W> best;
    for (int w = 0; w < W; ++w) best[w] = images_[0][w] ^ m[0][w];
    for (int g = 1; g < kImages; ++g) {
      Key<W> img;
      for (int w = 0; w < W; ++w) img[w] = images_[g][w] ^ m[g][w];
      if (Less<W>(img, best)) best = img;
    }
    return best;
  }

  // The smallest of the position's images: the same for all of them.
  Key<W> Canonical() const {
    Key<W> best = images_[0];
    for (int g = 1; g < kImages; ++g)
      if (Less<W>(images_[g], best)) best = images_[g];
    return best;
  }

  // The side a move comes from, 0 to 3 for the sides 1 to 4 of ZjistiSmerTahu: source left
  // of the target, else above, else right, else below. By a table of the source's offset
  // from the target (-2, 0 or 2 each way), without a branch to guess.
  static int Side(const TahRec& t) {
    static constexpr std::int8_t kSides[9] = {0, 1, 1, 0, 3, 2, 0, 3, 2};
    return kSides[(t.ox - t.kx + 2) / 2 + 3 * ((t.oy - t.ky + 2) / 2)];
  }

 private:
  static constexpr int kImages = 8;
  // The bits of a move's three cells in each image.
  const Key<W>* MoveBits(const TahRec& t, int side) const {
    return &moves_[static_cast<std::size_t>(Cell(t.kx, t.ky) * 4 + side) * kImages];
  }
  int Cell(int x, int y) const { return index_[y][x]; }
  void Flip(int x, int y) {
    for (int g = 0; g < kImages; ++g)
      for (int w = 0; w < W; ++w) images_[g][w] ^= mask_[Cell(x, y)][g][w];
  }

  int index_[kMaxSide + 1][kMaxSide + 1] = {};
  int slot_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // each map's place among the images
  int n_ = 0;                                       // maps of the shape
  std::array<Key<W>, 8> images_{};
  Key<W> mask_[kMaxSide * kMaxSide][8] = {};  // each hole's bit in each image
  std::vector<Key<W>> moves_;                 // each jump's bits in each image
};

}  // namespace solver
