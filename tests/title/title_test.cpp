// The title screen, on the headless machine's virtual clock.
#include "title/title.h"

#include <cstdlib>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "support/fixture.h"

using platform::RunHeadless;
using platform::Script;

namespace {

constexpr unsigned kCopyMs = 2;
// One black second and the star's image copies (421 in flight, one left behind); the pauses of
// the wait follow.
constexpr std::uint64_t kDrawing = 1000 + 422 * kCopyMs;

platform::HeadlessOptions Options() {
  platform::HeadlessOptions o;
  o.pollMs = 0;
  o.imageCopyMs = kCopyMs;
  return o;
}

class TitleTest : public HeadlessTest {
 protected:
  // Runs the title with the given input queued before it; returns its virtual duration.
  static std::uint64_t Run(
      Script s, const std::function<void()>& before = [] {}) {
    std::uint64_t took = 0;
    s.Wait(60000).Call([] {});
    EXPECT_TRUE(RunHeadless(
        s,
        [&] {
          before();
          const std::uint64_t t0 = platform::ElapsedMs();
          Titulky();
          took = platform::ElapsedMs() - t0;
        },
        Options()));
    return took;
  }
};

TEST_F(TitleTest, WithoutAKeyItWaitsTheFullTimeAndButtonsDoNotEndIt) {
  Script s;
  s.Wait(3000).Press().Wait(200).Release().Wait(10000).Press(3).Wait(100).Release();
  EXPECT_EQ(Run(s), kDrawing + 31900);
}

// Keys typed before the wait (the drawing itself takes no input) end it after its first pause.
TEST_F(TitleTest, AKeyEndsTheWaitAfterOnePauseAndOnlyOneIsTaken) {
  struct Case {
    const char* what;
    std::function<void()> keys;
    int left;  // the byte the menu finds next, -1 none
  };
  const Case cases[] = {
      {"plain key", [] { platform::PushKey('x'); }, -1},
      {"extended key", [] { platform::PushExtendedKey(platform::scan::Up); }, -1},
      {"extended key, then another",
       [] {
         platform::PushExtendedKey(platform::scan::Down);
         platform::PushKey('m');
       },
       'm'},
      {"two keys",
       [] {
         platform::PushKey('a');
         platform::PushKey('b');
       },
       'b'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int left = -2;
    std::uint64_t took = 0;
    ASSERT_TRUE(RunHeadless(
        Script().Wait(60000).Call([] {}),
        [&] {
          c.keys();
          const std::uint64_t t0 = platform::ElapsedMs();
          Titulky();
          took = platform::ElapsedMs() - t0;
          left = KeyPressed() ? static_cast<unsigned char>(ReadKey()) : -1;
        },
        Options()));
    EXPECT_EQ(took, kDrawing + 100);
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(TitleTest, PictureHoldsTrailStarsAndTheWord) {
  RunHeadless(
      Script().Wait(60000).Call([] {}),
      [] {
        platform::PushKey(' ');
        Titulky();
      },
      Options());
  // The trail, light red over yellow, from x = 110 to 515.
  for (int x : {110, 300, 515}) {
    EXPECT_EQ(Px(x, 97), 12) << x;
    EXPECT_EQ(Px(x, 98), 14) << x;
  }
  EXPECT_EQ(Px(109, 97), 0);  // the trail starts behind the first copies
  // The star's yellow inside, at the star left behind and at the end of the flight.
  EXPECT_EQ(Px(78 + 12, 92 + 16), 14);
  EXPECT_EQ(Px(517 + 12, 92 + 16), 14);
  // The star's image is taken on black: no piece of the maker line flies with it and stays
  // beside the two stars.
  for (int y = 92; y <= 121; ++y)
    for (int x = 78; x <= 545; ++x) ASSERT_NE(Px(x, y), 11) << x << "," << y;
  // The word: the first cell of Z at x = 5 and the last column of Y ending at 620.
  EXPECT_EQ(Px(5 + 13, 280 + 1), 11);         // light edge of Z's first cell
  EXPECT_EQ(Px(539 + 56 + 13, 280 + 1), 11);  // light edge of Y's top right cell
  EXPECT_EQ(Px(625, 300), 0);
  EXPECT_EQ(Px(3, 300), 0);
  if (const char* dir = std::getenv("ZERVINY_SNAPSHOTS")) {
    platform::SnapshotPng(std::string(dir) + "/title.png");
  }
}

}  // namespace
