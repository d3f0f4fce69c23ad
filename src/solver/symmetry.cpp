// Symmetry pruning: which reflections or half-turn leave the position as it is, and the
// removal of moves whose mirror image stands earlier in the list.
#include "solver/search.h"

namespace solver {

void WorkingBoard::ZjistiSymetrie(TSym& Sym) const {
  const int W = PoleSirka, H = PoleVyska;
  // The two diagonal mirrors map only a square board onto itself; on any other board they
  // are never reported (their comparisons would reach cells outside the position).
  const int kMax = W == H ? 5 : 3;
  for (int k = 1; k <= 5; ++k) Sym[k] = k <= kMax;
  Sym[0] = false;
  auto any = [&] { return Sym[1] || Sym[2] || Sym[3] || Sym[4] || Sym[5]; };
  // Pre-scan of the upper-left part: each flag takes the comparison of the cell just
  // visited, so it ends at the first cell that differs from all its images.
  bool Symetrie = any();
  for (int y = 1; y <= H / 2 + 1 && Symetrie; ++y)
    for (int x = 1; x <= W / 2 + 1 && Symetrie; ++x) {
      for (int k = 1; k <= kMax; ++k) {
        int ix, iy;
        CellImage(k, W, H, x, y, ix, iy);
        Sym[k] = Po2[y][x] == Po2[iy][ix];
      }
      Symetrie = any();
    }
  if (Sym[1]) Sym[1] = SymetriePodleOsyY();
  if (Sym[2]) Sym[2] = SymetriePodleOsyX();
  if (Sym[3]) Sym[3] = SymetriePodlePreklopeni();
  if (Sym[4]) Sym[4] = SymetriePodleDiagonalyYrovno_minusX();
  if (Sym[5]) Sym[5] = SymetriePodleDiagonalyYrovnoX();
}

bool WorkingBoard::SymetriePodleOsyY() const {
  const int W = PoleSirka, H = PoleVyska;
  for (int y = 1; y <= H; ++y)
    for (int x = 1; x <= W / 2 + 1; ++x)
      if (Po2[y][x] != Po2[y][W + 1 - x]) return false;
  return true;
}

bool WorkingBoard::SymetriePodleOsyX() const {
  const int W = PoleSirka, H = PoleVyska;
  for (int y = 1; y <= H / 2 + 1; ++y)
    for (int x = 1; x <= W; ++x)
      if (Po2[y][x] != Po2[H + 1 - y][x]) return false;
  return true;
}

bool WorkingBoard::SymetriePodlePreklopeni() const {
  const int W = PoleSirka, H = PoleVyska;
  for (int y = 1; y <= H; ++y)
    for (int x = 1; x <= W; ++x)
      if (Po2[y][x] != Po2[H + 1 - y][W + 1 - x]) return false;
  return true;
}

bool WorkingBoard::SymetriePodleDiagonalyYrovno_minusX() const {
  if (PoleSirka != PoleVyska) return false;
  const int H = PoleVyska;
  for (int y = 2; y <= H; ++y)
    for (int x = 1; x <= y - 1; ++x)
      if (Po2[y][x] != Po2[x][y]) return false;
  return true;
}

bool WorkingBoard::SymetriePodleDiagonalyYrovnoX() const {
  if (PoleSirka != PoleVyska) return false;
  const int W = PoleSirka, H = PoleVyska;
  for (int y = 1; y <= H - 1; ++y)
    for (int x = 1; x <= W - y; ++x)
      if (Po2[y][x] != Po2[H + 1 - x][W + 1 - y]) return false;
  return true;
}

void WorkingBoard::MoveImage(int k, const TahRec& t, Integer& ox, Integer& oy, Integer& kx,
                             Integer& ky) const {
  int a, b, c, d;
  CellImage(k, PoleSirka, PoleVyska, t.ox, t.oy, a, b);
  CellImage(k, PoleSirka, PoleVyska, t.kx, t.ky, c, d);
  ox = static_cast<Integer>(a);
  oy = static_cast<Integer>(b);
  kx = static_cast<Integer>(c);
  ky = static_cast<Integer>(d);
}

void WorkingBoard::RemoveSymmetric(TTahy& Tahs, Word& PocTah) const {
  TSym Symetrie;
  ZjistiSymetrie(Symetrie);
  RemoveImages(Symetrie, Tahs, PocTah);
}

void WorkingBoard::RemoveImages(const TSym& Symetrie, TTahy& Tahs, Word& PocTah) const {
  for (int k = 1; k <= 5; ++k) {
    if (!Symetrie[k]) continue;
    const int m = PocTah;
    for (int i = 1; i <= m; ++i)
      for (int j = i + 1; j <= PocTah; ++j) {
        Integer ox, oy, kx, ky;
        MoveImage(k, Tahs[j], ox, oy, kx, ky);
        const TahRec& a = Tahs[i];
        if (a.ox == ox && a.oy == oy && a.kx == kx && a.ky == ky) {
          for (int r = j; r < PocTah; ++r) Tahs[r] = Tahs[r + 1];
          --PocTah;
          break;
        }
      }
  }
}

}  // namespace solver
