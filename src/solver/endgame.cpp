#include "solver/endgame.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "solver/compact_table.h"
#include "solver/keys.h"

namespace solver {

namespace {

// The board's shape as the listing needs it: its holes in keys.h's order (rows, then
// columns), the images of each, its jumps and the cells around each hole.
class Shape {
 public:
  explicit Shape(const WorkingBoard& p) {
    const int W = p.PoleSirka, H = p.PoleVyska;
    int index[kMaxSide + 1][kMaxSide + 1];
    for (int y = 1; y <= H; ++y)
      for (int x = 1; x <= W; ++x) {
        index[y][x] = -1;
        if (p.Po2[y][x] == 0) continue;
        index[y][x] = holes_;
        x_[holes_] = x;
        y_[holes_] = y;
        ++holes_;
      }
    // The images under the maps that keep the shape, eight bits of the key at a time.
    for (int g = 0; g < 8; ++g) {
      if (!KeepsShape(p, g)) continue;
      for (int c = 0; c < holes_; ++c) {
        int ix, iy;
        CellImage(g, W, H, x_[c], y_[c], ix, iy);
        const std::uint64_t bit = std::uint64_t{1} << index[iy][ix];
        for (int v = 0; v < 256; ++v)
          if ((v >> (c % 8) & 1) != 0) bytes_[images_][c / 8][v] |= bit;
      }
      ++images_;
    }
    for (int c = 0; c < holes_; ++c)
      for (int d = 0; d < holes_; ++d) {
        const int ax = std::abs(x_[d] - x_[c]), ay = std::abs(y_[d] - y_[c]);
        if (d != c && ax <= 2 && ay <= 2 && ax + ay < 4) around_[c] |= std::uint64_t{1} << d;
      }
    static constexpr int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
    for (int c = 0; c < holes_; ++c)
      for (int v = 0; v < 4; ++v) {
        const int mx = x_[c] + dx[v], my = y_[c] + dy[v];
        const int ox = x_[c] + 2 * dx[v], oy = y_[c] + 2 * dy[v];
        if (ox < 1 || ox > W || oy < 1 || oy > H || index[my][mx] < 0 || index[oy][ox] < 0)
          continue;
        jumps_.push_back({std::uint64_t{1} << c,
                          std::uint64_t{1} << index[my][mx] | std::uint64_t{1} << index[oy][ox]});
      }
  }

  int holes() const { return holes_; }

  std::uint64_t Smallest(std::uint64_t q) const {
    std::uint64_t best = ~std::uint64_t{0};
    for (int g = 0; g < images_; ++g) {
      std::uint64_t image = 0;
      for (int b = 0; b * 8 < holes_; ++b) image |= bytes_[g][b][q >> (8 * b) & 255];
      best = std::min(best, image);
    }
    return best;
  }

  // The lonely-peg cut (n > 1) and the block cut (n a multiple of 3) of a position of n pegs.
  bool Cut(std::uint64_t q, int n) const {
    if (n > 1)
      for (std::uint64_t left = q; left != 0; left &= left - 1)
        if ((q & around_[std::countr_zero(left)]) == 0) return true;
    if (n % 3 != 0) return false;
    int x0 = kMaxSide, x1 = 0, y0 = kMaxSide, y1 = 0;
    for (std::uint64_t left = q; left != 0; left &= left - 1) {
      const int c = std::countr_zero(left);
      x0 = std::min(x0, x_[c]);
      x1 = std::max(x1, x_[c]);
      y0 = std::min(y0, y_[c]);
      y1 = std::max(y1, y_[c]);
    }
    // The pegs fill their bounding box, three wide or three tall.
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    return (w == 3 || h == 3) && w * h == n;
  }

  // The positions of n pegs from which a jump leads into one of `below` (n - 1 pegs): a peg
  // of it jumps back over an empty hole into another.
  template <typename F>
  void Unjumps(std::uint64_t q, F&& f) const {
    for (const Jump& j : jumps_)
      if ((q & j.target) != 0 && (q & j.rest) == 0) f(q ^ j.target ^ j.rest);
  }

 private:
  struct Jump {
    std::uint64_t target, rest;  // the target hole; the jumped hole and the source
  };
  int holes_ = 0, images_ = 0;
  int x_[64] = {}, y_[64] = {};
  std::uint64_t bytes_[8][8][256] = {};
  std::uint64_t around_[64] = {};  // the holes among the 20 cells around each hole
  std::vector<Jump> jumps_;
};

constexpr std::size_t kBatch = std::size_t{1} << 22;

void SortUnique(std::vector<std::uint64_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

std::vector<std::uint64_t> SucceedingPositions(const WorkingBoard& board, int maxPegs) {
  const Shape shape(board);
  if (shape.holes() > 62 || maxPegs < 1) return {};
  std::vector<std::uint64_t> level, all;
  for (int c = 0; c < shape.holes(); ++c) level.push_back(shape.Smallest(std::uint64_t{1} << c));
  SortUnique(level);
  for (int n = 2;; ++n) {
    all.insert(all.end(), level.begin(), level.end());
    if (n > maxPegs) break;
    // A level's positions come several times over (about ten on the cross): they are sorted
    // out a batch at a time, which keeps the memory near that of the level itself.
    std::vector<std::uint64_t> next, batch, merged;
    const auto settle = [&] {
      SortUnique(batch);
      merged.clear();
      std::set_union(next.begin(), next.end(), batch.begin(), batch.end(),
                     std::back_inserter(merged));
      next.swap(merged);
      batch.clear();
    };
    for (const std::uint64_t q : level) {
      shape.Unjumps(q, [&](std::uint64_t p) {
        if (!shape.Cut(p, n)) batch.push_back(shape.Smallest(p));
      });
      if (batch.size() >= kBatch) settle();
    }
    settle();
    level.swap(next);
  }
  return all;
}

std::vector<std::uint64_t> EndgameFilter::Make(const std::vector<std::uint64_t>& mixed) {
  std::size_t blocks = 1;
  while (blocks * kBlockWords * 64 < mixed.size() * kMinBits) blocks *= 2;
  std::vector<std::uint64_t> words(blocks * kBlockWords, 0);
  for (const std::uint64_t m : mixed) {
    std::uint64_t* b = &words[(m & (blocks - 1)) * kBlockWords];
    for (int i = 0; i < kProbes; ++i) b[Word(m, i)] |= Bit(m, i);
  }
  return words;
}

namespace {

int Holes(const WorkingBoard& board) {
  int holes = 0;
  for (int y = 1; y <= board.PoleVyska; ++y)
    for (int x = 1; x <= board.PoleSirka; ++x) holes += board.Po2[y][x] != 0;
  return holes;
}

EndgameImageHeader HeaderOf(const WorkingBoard& board) {
  EndgameImageHeader h{};
  std::memcpy(h.magic, EndgameImageHeader::kMagic, sizeof h.magic);
  h.order = EndgameImageHeader::kOrder;
  h.width = board.PoleSirka;
  h.height = board.PoleVyska;
  for (int y = 1; y <= board.PoleVyska; ++y)
    for (int x = 1; x <= board.PoleSirka; ++x)
      if (board.Po2[y][x] != 0) h.rows[y - 1] |= std::uint32_t{1} << (x - 1);
  return h;
}

}  // namespace

WorkingBoard BoardOf(const CarriedShape& shape) {
  WorkingBoard b;
  b.PoleSirka = b.PoleVyska = 7;
  for (int y = 1; y <= 7; ++y)
    for (int x = 1; x <= 7; ++x)
      if (shape.rows[y - 1][x - 1] == 'o') b.Po2[y][x] = 1;
  b.PocetZervin = static_cast<Word>(Holes(b));
  return b;
}

std::vector<unsigned char> MakeEndgameImage(const WorkingBoard& shape, int maxPegs) {
  const KeyMix mix(Holes(shape));
  std::vector<std::uint64_t> keys = SucceedingPositions(shape, maxPegs);
  for (std::uint64_t& k : keys) k = mix(k);
  const std::vector<std::uint64_t> words = EndgameFilter::Make(keys);
  EndgameImageHeader h = HeaderOf(shape);
  h.maxPegs = static_cast<std::uint32_t>(maxPegs);
  h.blocks = words.size() / EndgameFilter::kBlockWords;
  std::vector<unsigned char> image(sizeof h + words.size() * sizeof(std::uint64_t));
  std::memcpy(image.data(), &h, sizeof h);
  std::memcpy(image.data() + sizeof h, words.data(), words.size() * sizeof(std::uint64_t));
  return image;
}

bool WholeEndgameImage(const unsigned char* image, std::size_t size) {
  EndgameImageHeader h;
  if (image == nullptr || size < sizeof h ||
      reinterpret_cast<std::uintptr_t>(image) % alignof(std::uint64_t) != 0)
    return false;
  std::memcpy(&h, image, sizeof h);
  const std::size_t words = (size - sizeof h) / sizeof(std::uint64_t);
  return std::memcmp(h.magic, EndgameImageHeader::kMagic, sizeof h.magic) == 0 &&
         h.order == EndgameImageHeader::kOrder && h.maxPegs >= 1 &&
         (size - sizeof h) % (EndgameFilter::kBlockWords * sizeof(std::uint64_t)) == 0 &&
         h.blocks != 0 && (h.blocks & (h.blocks - 1)) == 0 &&
         h.blocks == words / EndgameFilter::kBlockWords;
}

std::optional<EndgameFilter> ReadEndgameImage(const WorkingBoard& board, const unsigned char* image,
                                              std::size_t size) {
  if (!WholeEndgameImage(image, size)) return std::nullopt;
  EndgameImageHeader h;
  std::memcpy(&h, image, sizeof h);
  const EndgameImageHeader want = HeaderOf(board);
  if (h.width != want.width || h.height != want.height ||
      std::memcmp(h.rows, want.rows, sizeof h.rows) != 0)
    return std::nullopt;
  return EndgameFilter(static_cast<int>(h.maxPegs),
                       reinterpret_cast<const std::uint64_t*>(image + sizeof h), h.blocks);
}

}  // namespace solver
