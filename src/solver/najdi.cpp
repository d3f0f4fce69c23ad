// The depth-first search for a line to one peg, on an explicit stack of levels so that the
// 224 levels of a 15 x 15 board need no deep call stack.
//
// Each level does what one call of the recursive search does:
//   1. build its move list; 2. nalezl := false; 3. an empty list succeeds with one peg left;
//   4. while moves are left, nothing found and not cancelled: report progress, make the next
//      move, search from the new position, poll for a cancel (a cancel returns at once, taking
//      nothing back), blot the progress out, take the move back unless a line was found.
//
// The faster search walks the very same tree in the very same order and only leaves out
// work that cannot lead to a line:
//   - A table of positions from which the search has already failed. The search from a
//     position depends on nothing but the position, so it fails again, and the subtree is
//     skipped as if searched at once: the level blots its number and takes the move back as
//     after any failed move, but does not poll, since nothing was explored. Dead ends go
//     into the table too; the table stops growing at its memory bound.
//   - On boards up to 7 x 7 the move lists come from bit boards (bity.h), move for move the
//     lists of the working board, and the list's symmetries from the position's images.
//   - The table shares one entry among the images of a position under the symmetries of the
//     board's shape. That is sound because success from a position is the same for all its
//     images. By induction on the number of pegs: the lonely-peg and block cuts and the
//     legal moves are invariant under any symmetry of the shape; the mobility filter drops
//     only moves into positions with no move and at least two pegs, which fail; the symmetry
//     pruning drops a move only when, under a symmetry of the current position, its image
//     is a move still in the list, and the two resulting positions are images of each other
//     (a chain of such drops ends at a kept move, the symmetries composing). So the search
//     succeeds from a position exactly when some legal move leads to a position from which
//     it succeeds, when the position is not cut: a statement about the position alone that
//     holds for its images too. The ordering decides which line is found, never whether.
//   - A test of the start position's class by the two diagonal three-colourings (each jump
//     flips the parity of all three colour counts): when no hole of the board can hold the
//     last peg, no line exists in any search, and the answer is none at once.
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "solver/bity.h"
#include "solver/search.h"

namespace solver {

namespace {

// ---- Positions as bits over the board's holes, and their images. ----

class Klice {
 public:
  explicit Klice(const Pracovni& p) {
    const int W = p.PoleSirka, H = p.PoleVyska;
    for (int y = 1; y <= H; ++y)
      for (int x = 1; x <= W; ++x) index_[y][x] = p.Po2[y][x] != 0 ? holes_++ : -1;
    words_ = std::max(1, (holes_ + 63) / 64);
    // The eight maps of a rectangle onto itself (the last four only when square); keep
    // those that map the board's shape onto itself.
    for (int g = 0; g < 8; ++g) {
      if (g >= 4 && W != H) break;
      bool shape = true;
      for (int y = 1; y <= H && shape; ++y)
        for (int x = 1; x <= W && shape; ++x) {
          int ix, iy;
          ObrazPole(g, W, H, x, y, ix, iy);
          shape = (p.Po2[y][x] != 0) == (p.Po2[iy][ix] != 0);
        }
      if (!shape) continue;
      slot_[g] = static_cast<int>(perms_.size());
      std::vector<int> perm(static_cast<std::size_t>(holes_));
      for (int y = 1; y <= H; ++y)
        for (int x = 1; x <= W; ++x) {
          if (index_[y][x] < 0) continue;
          int ix, iy;
          ObrazPole(g, W, H, x, y, ix, iy);
          perm[static_cast<std::size_t>(index_[y][x])] = index_[iy][ix];
        }
      perms_.push_back(std::move(perm));
    }
    for (int h = 0; h < holes_; ++h)
      for (std::size_t g = 0; g < perms_.size(); ++g) {
        const int b = perms_[g][static_cast<std::size_t>(h)];
        flipAt_[h][g] = static_cast<std::uint16_t>(g * 4 + static_cast<std::size_t>(b >> 6));
        flipMask_[h][g] = std::uint64_t{1} << (b & 63);
      }
    images_.assign(perms_.size() * 4, 0);
    for (int y = 1; y <= H; ++y)
      for (int x = 1; x <= W; ++x)
        if (p.Po2[y][x] == 1) Flip(x, y);
  }

  int Words() const { return words_; }

  // The symmetries 1 to 5 of the move lists that the position has: those of the shape under
  // which the position is its own image.
  void Symetrie(TSym& sym) const {
    sym[0] = false;
    for (int k = 1; k <= 5; ++k) {
      sym[k] = slot_[k] >= 0;
      if (!sym[k]) continue;
      const std::uint64_t* a = &images_[static_cast<std::size_t>(slot_[k]) * 4];
      for (int w = 0; w < words_; ++w) sym[k] = sym[k] && a[w] == images_[w];
    }
  }

  // The peg at (x, y) appears or goes: every image changes one bit.
  void Flip(int x, int y) {
    const int h = index_[y][x];
    for (std::size_t g = 0; g < perms_.size(); ++g) images_[flipAt_[h][g]] ^= flipMask_[h][g];
  }
  void Tah(const TahRec& t) {
    Flip(t.ox, t.oy);
    Flip((t.ox + t.kx) / 2, (t.oy + t.ky) / 2);
    Flip(t.kx, t.ky);
  }

  // The key that Kanonicky would give after move t, without making the move.
  void KanonickyPo(const TahRec& t, std::uint64_t* out) const {
    const int cells[3] = {index_[t.oy][t.ox], index_[(t.oy + t.ky) / 2][(t.ox + t.kx) / 2],
                          index_[t.ky][t.kx]};
    for (std::size_t g = 0; g < perms_.size(); ++g) {
      std::uint64_t img[4];
      std::copy(&images_[g * 4], &images_[g * 4] + words_, img);
      for (int h : cells) img[flipAt_[h][g] - g * 4] ^= flipMask_[h][g];
      if (g == 0 || Less(img, out)) std::copy(img, img + words_, out);
    }
  }

  // The smallest of the position's images: the same for all of them.
  const std::uint64_t* Kanonicky() const {
    std::size_t best = 0;
    for (std::size_t g = 1; g < perms_.size(); ++g)
      if (Less(&images_[g * 4], &images_[best * 4])) best = g;
    return &images_[best * 4];
  }

 private:
  bool Less(const std::uint64_t* a, const std::uint64_t* b) const {
    for (int w = words_ - 1; w >= 0; --w)
      if (a[w] != b[w]) return a[w] < b[w];
    return false;
  }

  int index_[kPoleMax + 1][kPoleMax + 1] = {};
  int slot_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // each map's place in perms_, or -1
  int holes_ = 0, words_ = 1;
  std::vector<std::vector<int>> perms_;
  std::vector<std::uint64_t> images_;  // four words per image
  std::uint16_t flipAt_[kPoleMax * kPoleMax][8] = {};
  std::uint64_t flipMask_[kPoleMax * kPoleMax][8] = {};
};

// ---- The table of failed positions: open addressing, full keys, bounded memory. ----

// Zeroed words for the table, on huge pages where the system gives them: the probes go all
// over the table, and small pages would cost an address-translation miss on most of them.
class Slova {
 public:
  Slova() = default;
  explicit Slova(std::size_t n) : n_(n) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const std::size_t bytes = (n * 8 + kHuge - 1) / kHuge * kHuge;
    p_ = static_cast<std::uint64_t*>(std::aligned_alloc(kHuge, bytes));
    if (p_ == nullptr) throw std::bad_alloc();
    madvise(p_, bytes, MADV_HUGEPAGE);
    std::memset(p_, 0, bytes);
  }
  Slova(Slova&& o) noexcept : p_(o.p_), n_(o.n_) {
    o.p_ = nullptr;
    o.n_ = 0;
  }
  Slova& operator=(Slova&& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    return *this;
  }
  ~Slova() { std::free(p_); }
  std::uint64_t& operator[](std::size_t i) { return p_[i]; }
  const std::uint64_t& operator[](std::size_t i) const { return p_[i]; }
  std::size_t size() const { return n_; }

 private:
  std::uint64_t* p_ = nullptr;
  std::size_t n_ = 0;
};

class Neuspechy {
 public:
  Neuspechy(int words, std::size_t maxBytes) : words_(words), maxBytes_(maxBytes) {
    Resize(std::size_t{1} << 14);
  }

  bool Contains(const std::uint64_t* key) const {
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      const std::uint64_t* s = Slot(i);
      if (Zero(s)) return false;
      if (Same(s, key)) return true;
    }
  }

  // Asks for the key's first slot ahead of its lookup.
  void Prefetch(const std::uint64_t* key) const { __builtin_prefetch(Slot(Hash(key) & mask_)); }

  void Insert(const std::uint64_t* key) {
    if (count_ * 4 >= capacity() * 3) return;  // full at its bound: stop growing
    if (count_ * 2 >= capacity()) {
      const std::size_t next = capacity() * 2;
      if (next * static_cast<std::size_t>(words_) * 8 <= maxBytes_) Resize(next);
    }
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      std::uint64_t* s = Slot(i);
      if (Same(s, key)) return;
      if (Zero(s)) {
        std::copy(key, key + words_, s);
        ++count_;
        return;
      }
    }
  }

  std::size_t Bytes() const { return slots_.size() * 8; }
  std::size_t PeakBytes() const { return peak_; }

 private:
  std::size_t capacity() const { return mask_ + 1; }
  const std::uint64_t* Slot(std::size_t i) const {
    return &slots_[i * static_cast<std::size_t>(words_)];
  }
  std::uint64_t* Slot(std::size_t i) { return &slots_[i * static_cast<std::size_t>(words_)]; }
  bool Zero(const std::uint64_t* s) const {
    for (int w = 0; w < words_; ++w)
      if (s[w] != 0) return false;
    return true;
  }
  bool Same(const std::uint64_t* s, const std::uint64_t* k) const {
    for (int w = 0; w < words_; ++w)
      if (s[w] != k[w]) return false;
    return true;
  }
  std::size_t Hash(const std::uint64_t* k) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int w = 0; w < words_; ++w) {
      h ^= k[w];
      h *= 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    h *= 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  void Resize(std::size_t cap) {
    Slova old = std::move(slots_);
    slots_ = Slova(cap * static_cast<std::size_t>(words_));
    peak_ = std::max(peak_, (old.size() + slots_.size()) * 8);
    mask_ = cap - 1;
    count_ = 0;
    for (std::size_t i = 0; i < old.size(); i += static_cast<std::size_t>(words_))
      if (!Zero(&old[i])) Insert(&old[i]);
  }

  int words_;
  std::size_t maxBytes_;
  Slova slots_;
  std::size_t mask_ = 0, count_ = 0, peak_ = 0;
};

struct Hladina {
  TTahy SeznamTahu;
  Word PocetTahu = 0;
  int i = 0;  // moves of the list started (a byte would wrap on lists past 255 moves)
  std::vector<std::uint64_t> klice;  // the table keys of the positions after each move
};

}  // namespace

bool TridaBezKonce(const Pracovni& p) {
  // Colour classes (x + y) mod 3 and (x - y) mod 3: a jump covers three cells of three
  // different colours in either colouring, so all three counts change parity together. A
  // last peg on colour c needs the parities to read "only c odd" or "only c even".
  int a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  for (int y = 1; y <= p.PoleVyska; ++y)
    for (int x = 1; x <= p.PoleSirka; ++x)
      if (p.Po2[y][x] == 1) {
        ++a[(x + y) % 3];
        ++b[(x - y + 30) % 3];
      }
  auto possible = [](const int n[3], int c) {
    for (int i = 0; i < 3; ++i)
      if (i != c && n[i] % 2 == n[c] % 2) return false;
    return true;  // c's parity differs from both others
  };
  for (int y = 1; y <= p.PoleVyska; ++y)
    for (int x = 1; x <= p.PoleSirka; ++x)
      if (p.Po2[y][x] != 0 && possible(a, (x + y) % 3) && possible(b, (x - y + 30) % 3))
        return false;
  return true;
}

Vysledek NajdiReseni(const Pracovni& start, Hooks& hooks, const Options& options) {
  Vysledek r;
  Pracovni s = start;
  if (options.fast && TridaBezKonce(s)) return r;

  std::unique_ptr<Klice> klice;
  std::unique_ptr<Neuspechy> neuspechy;
  std::unique_ptr<Bity> bity;
  if (options.fast) {
    if (Bity::Fits(s)) bity = std::make_unique<Bity>(s);
    klice = std::make_unique<Klice>(s);
    neuspechy = std::make_unique<Neuspechy>(klice->Words(), options.tableBytes);
  }

  // One level per peg at most, and one more for the position after the last move.
  std::vector<std::unique_ptr<Hladina>> levels;
  auto level = [&](std::size_t d) -> Hladina& {
    while (levels.size() <= d) levels.push_back(std::make_unique<Hladina>());
    return *levels[d];
  };
  std::vector<TahRec> Tahy;
  bool nalezl = false, quit = false;

  // Steps 1 to 3 of a level; true when it has moves to try.
  auto enter = [&](Hladina& L) {
    ++r.nodes;
    if (bity) {
      TSym sym;
      klice->Symetrie(sym);
      bity->ZjistiTahy(s, L.SeznamTahu, L.PocetTahu, &sym);
    } else
      s.ZjistiTahy(L.SeznamTahu, L.PocetTahu);
    nalezl = false;
    if (L.PocetTahu == 0) {
      nalezl = s.PocetZervin == 1;
      if (!nalezl && neuspechy && s.PocetZervin > 0) neuspechy->Insert(klice->Kanonicky());
      return false;
    }
    L.i = 0;
    if (neuspechy) {
      // The keys of all the positions the list leads to, and their table slots asked for at
      // once: the lookups then find them in the cache, and a position that failed before is
      // skipped without making its move.
      const std::size_t w = static_cast<std::size_t>(klice->Words());
      L.klice.resize(w * (L.PocetTahu + 1u));
      for (Word m = 1; m <= L.PocetTahu; ++m) {
        std::uint64_t* key = &L.klice[w * m];
        klice->KanonickyPo(L.SeznamTahu[m], key);
        neuspechy->Prefetch(key);
      }
    }
    return true;
  };
  auto takeBack = [&](const TahRec& t) {
    ++s.PocetZervin;
    Tahy.pop_back();
    s.VratTah(t);
    if (klice) klice->Tah(t);
    if (bity) bity->Tah(t);
  };

  if (enter(level(0))) {
    std::size_t d = 0;
    for (;;) {
      Hladina& L = *levels[d];
      if (L.i < L.PocetTahu && !nalezl && !quit) {
        if (s.PocetZervin >= 9) hooks.VnorujiSeDal(static_cast<Word>(L.PocetTahu - L.i));
        const TahRec t = L.SeznamTahu[++L.i];
        const bool limit = options.nodeLimit != 0 && r.nodes >= options.nodeLimit;
        if (!limit && neuspechy &&
            neuspechy->Contains(&L.klice[static_cast<std::size_t>(klice->Words()) *
                                         static_cast<std::size_t>(L.i)])) {
          // Failed before: searched at once, as if the move had been made and taken back.
          // Nothing was explored, so there is nothing to poll for; the level goes on as
          // after any failed move.
          if (s.PocetZervin - 1 >= 8) hooks.Prepis();
          continue;
        }
        s.Tahni(t);
        Tahy.push_back(t);
        --s.PocetZervin;
        if (klice) klice->Tah(t);
        if (bity) bity->Tah(t);
        if (limit) {
          r.limit = quit = true;  // not entered: stops as a cancel does
        } else if (enter(level(d + 1))) {
          ++d;
          continue;
        }
      } else {
        // The level returns. A level that found nothing and was not cancelled has failed.
        if (neuspechy && !nalezl && !quit) neuspechy->Insert(klice->Kanonicky());
        if (d == 0) break;
        --d;
      }
      // Back at level d after its current move's search: steps 6 to 8.
      hooks.TestToQuit(quit);
      if (quit) {
        // Every level returns at once, each polling once more as its search call ends.
        while (d > 0) {
          --d;
          hooks.TestToQuit(quit);
        }
        break;
      }
      if (s.PocetZervin >= 8) hooks.Prepis();
      if (!nalezl) takeBack(levels[d]->SeznamTahu[levels[d]->i]);
    }
  }
  r.nalezl = nalezl;
  r.quit = quit;
  if (nalezl) r.Tahy = Tahy;
  if (neuspechy) r.tableBytes = neuspechy->PeakBytes();
  return r;
}

}  // namespace solver
