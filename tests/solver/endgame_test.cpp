// The positions of few pegs known to succeed: the listing against the plain search, the
// filter that carries them, and the line of a search that uses them.
#include "solver/endgame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "boards.h"
#include "solver/compact_table.h"
#include "solver/keys.h"

using namespace solver_test;
using solver::WorkingBoard;

namespace {

// `pegs` pegs on random holes of the shape, the other holes empty.
WorkingBoard RandomPegs(WorkingBoard p, int pegs, std::mt19937& rng) {
  std::vector<std::pair<int, int>> holes = EmptyHoles(p);
  std::shuffle(holes.begin(), holes.end(), rng);
  for (int i = 0; i < pegs; ++i) p.Set(holes[i].first, holes[i].second, 1);
  p.CountPegs();
  return p;
}

// Random legal moves from the start until `pegs` are left or no move is.
WorkingBoard Played(WorkingBoard p, int pegs, std::mt19937& rng) {
  while (p.PocetZervin > pegs) {
    const auto all = AllMoves(p);
    if (all.empty()) break;
    p.MakeMove(all[rng() % all.size()]);
    --p.PocetZervin;
  }
  return p;
}

// Checks the progress calls as they come: at each depth of the progress row, a level's numbers
// count down by one from its number of moves, and each is blotted out once its move is done
// (but for the moves of a line found, which stay drawn).
class Countdown : public solver::Hooks {
 public:
  void VnorujiSeDal(Word left) override {
    const std::size_t d = static_cast<std::size_t>(depth_);
    if (next_.size() <= d) next_.resize(d + 1, 0);
    const int n = left;
    if ((next_[d] != 0 && n != next_[d]) || n == 0) ++wrong;
    next_[d] = n - 1;
    ++depth_;
  }
  void Prepis() override {
    if (--depth_ < 0) ++wrong;
    // The level below this move's has ended.
    const std::size_t below = static_cast<std::size_t>(depth_) + 1;
    if (below < next_.size()) {
      if (next_[below] != 0) ++stoppedShort;
      next_[below] = 0;
    }
  }
  bool Closed() const { return depth_ == 0; }
  int wrong = 0, stoppedShort = 0;

 private:
  std::vector<int> next_;  // the number the next move of each depth's level gets; 0: none open
  int depth_ = 0;
};

}  // namespace

// A position of up to the listing's pegs is listed (as its smallest image) exactly when the
// plain search finds a line from it: on the cross, on the 37-cell board and on a board that
// is not square, for positions played backwards from one peg (most succeed), forwards from
// the start and at random (most fail).
TEST(SolverEndgame, ListsExactlyThePositionsThePlainSearchSucceedsFrom) {
  std::mt19937 rng(7);
  const std::vector<std::string> wide = {"_ooooo", "oooooo", "oooooo", "oooooo"};
  for (const auto& rows : {kCross, kStandard, wide}) {
    const WorkingBoard start = FromRows(rows);
    std::vector<std::uint64_t> listed = solver::SucceedingPositions(start, 9);
    std::sort(listed.begin(), listed.end());
    int found = 0, none = 0;
    for (int round = 0; round < 600; ++round) {
      const int pegs = 1 + static_cast<int>(rng() % 9);
      const WorkingBoard p = round % 3 == 0   ? Backwards(start, pegs, rng)
                             : round % 3 == 1 ? RandomPegs(start, pegs, rng)
                                              : Played(start, pegs, rng);
      if (p.PocetZervin > 9) continue;  // random play got stuck on more pegs
      solver::Hooks hooks;
      const bool succeeds = solver::NajdiReseni(p, hooks, Plain()).nalezl;
      const std::uint64_t key = solver::Keys<1>(p).Canonical()[0];
      ASSERT_EQ(std::binary_search(listed.begin(), listed.end(), key), succeeds)
          << rows[0] << " round " << round;
      ++(succeeds ? found : none);
    }
    EXPECT_GT(found, 100) << rows[0];
    EXPECT_GT(none, 100) << rows[0];
  }
}

// A filter holds every key it was made of, and few others.
TEST(SolverEndgame, FilterHoldsItsKeysAndFewOthers) {
  std::mt19937_64 rng(3);
  std::set<std::uint64_t> in;
  while (in.size() < 100000) in.insert(rng() & ((std::uint64_t{1} << 33) - 1));
  const std::vector<std::uint64_t> keys(in.begin(), in.end());
  const std::vector<std::uint64_t> words = solver::EndgameFilter::Make(keys);
  const std::size_t blocks = words.size() / solver::EndgameFilter::kBlockWords;
  ASSERT_GE(words.size() * 64, keys.size() * solver::EndgameFilter::kMinBits);
  ASSERT_LT(words.size() * 64, 2 * keys.size() * solver::EndgameFilter::kMinBits);
  const solver::EndgameFilter f(5, words.data(), blocks);
  for (const std::uint64_t k : keys) ASSERT_TRUE(f.Contains(k));
  int others = 0, held = 0;
  while (others < 100000) {
    const std::uint64_t k = rng() & ((std::uint64_t{1} << 33) - 1);
    if (in.count(k) != 0) continue;
    ++others;
    held += f.Contains(k);
  }
  EXPECT_LT(held, others / 20);
}

// The program carries the filters of the cross to 14 pegs and of the 37-cell board to 13,
// for those shapes alone, and reads an image only when it is whole and for the board's shape.
TEST(SolverEndgame, TheProgramCarriesTheStandardBoardsFilters) {
  const WorkingBoard cross = FromRows(kCross), standard = FromRows(kStandard);
  for (const auto& [board, pegs, holes] : {std::tuple{cross, 14, 33}, {standard, 13, 37}}) {
    const auto f = solver::CarriedEndgame(board);
    ASSERT_TRUE(f.has_value()) << holes;
    EXPECT_EQ(f->MaxPegs(), pegs);
    const solver::KeyMix mix(holes);
    for (const std::uint64_t k : solver::SucceedingPositions(board, 9))
      ASSERT_TRUE(f->Contains(mix(k))) << holes;
  }
  // The cross one column and row in from the edge of a larger board, and the 37-cell board
  // with one corner hole fewer.
  std::vector<std::string> inset(9, "........."), cut = kStandard;
  for (int y = 0; y < 7; ++y) inset[y + 1].replace(1, 7, kCross[y]);
  cut[1][1] = '.';
  EXPECT_FALSE(solver::CarriedEndgame(FromRows(inset)).has_value());
  EXPECT_FALSE(solver::CarriedEndgame(FromRows(cut)).has_value());

  const WorkingBoard small = FromRows({"_oooo", "ooooo", "ooooo"});
  std::vector<unsigned char> image = solver::MakeEndgameImage(small, 6);
  const auto read = [&](const std::vector<unsigned char>& i, const WorkingBoard& b) {
    return solver::ReadEndgameImage(b, i.data(), i.size());
  };
  const auto g = read(image, small);
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->MaxPegs(), 6);
  const solver::KeyMix mix15(15);
  for (const std::uint64_t k : solver::SucceedingPositions(small, 6))
    ASSERT_TRUE(g->Contains(mix15(k)));
  EXPECT_FALSE(read(image, cross).has_value());
  EXPECT_FALSE(read(image, FromRows({"_ooo.", "ooooo", "ooooo"})).has_value());
  EXPECT_FALSE(read({image.begin(), image.end() - 8}, small).has_value());
  EXPECT_FALSE(read({image.begin(), image.begin() + 100}, small).has_value());
  std::vector<unsigned char> bad = image;
  bad[0] = 'X';
  EXPECT_FALSE(read(bad, small).has_value());
  bad = image;
  std::reverse(bad.begin() + 8, bad.begin() + 16);  // made on a machine of the other byte order
  EXPECT_FALSE(read(bad, small).has_value());
  // A count of blocks that is not the image's, or not a power of two.
  solver::EndgameImageHeader h;
  std::memcpy(&h, image.data(), sizeof h);
  for (const std::uint64_t blocks : {h.blocks * 2, h.blocks + 1, std::uint64_t{0}}) {
    solver::EndgameImageHeader c = h;
    c.blocks = blocks;
    bad = image;
    std::memcpy(bad.data(), &c, sizeof c);
    EXPECT_FALSE(read(bad, small).has_value()) << blocks;
  }
}

// With the filters, the search on the standard boards finds the plain search's line, and
// searches fewer positions than without them. Its progress counts down as the plain search's
// does, also over the levels whose every move the filter rules out at once.
TEST(SolverEndgame, TheLineStaysThePlainSearchs) {
  std::mt19937 rng(19);
  int found = 0, none = 0, fewer = 0;
  for (int round = 0; round < 80; ++round) {
    const WorkingBoard start = FromRows(round % 4 == 3 ? kStandard : kCross);
    const int pegs = 14 + static_cast<int>(rng() % 5);
    const WorkingBoard p = round % 2 ? MidGame(start, pegs, rng) : Backwards(start, pegs, rng);
    solver::Hooks hooks;
    const auto plain = solver::NajdiReseni(p, hooks, Plain(1000000));
    if (plain.limit) continue;
    solver::Options without;
    without.endgame = false;
    without.helpers = 0;
    solver::Options with = without;
    with.endgame = true;
    Countdown progress;
    const auto a = solver::NajdiReseni(p, progress, with);
    const auto b = solver::NajdiReseni(p, hooks, without);
    ASSERT_EQ(progress.wrong, 0) << round;
    if (!a.nalezl) {  // a line found stays drawn
      ASSERT_TRUE(progress.Closed()) << round;
      ASSERT_EQ(progress.stoppedShort, 0) << round;
    }
    ASSERT_EQ(a.nalezl, plain.nalezl) << round;
    ASSERT_EQ(a.Tahy, plain.Tahy) << round;
    ASSERT_EQ(b.Tahy, plain.Tahy) << round;
    fewer += a.nodes < b.nodes;
    ++(plain.nalezl ? found : none);
  }
  EXPECT_GT(found, 10);
  EXPECT_GT(none, 10);
  EXPECT_GT(fewer, 20);
}
