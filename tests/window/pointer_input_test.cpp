// The window's pointer input: button changes that arrive together reach the program's polls
// one by one, in order, with the motion between them.
#include "platform/sdl/pointer_input.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/mouse.h"

namespace {

using platform::Pointer;
using platform::PointerInput;

class WindowPointerInput : public ::testing::Test {
 protected:
  // A fresh driver: at (320, 240), speed 8 mickeys per 8 pixels across, no button down.
  void SetUp() override { platform::StartHeadless(platform::Script{}); }

  // What n polls of the pointer read: buttons, and x.
  std::vector<std::pair<int, int>> Polls(int n) {
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < n; ++i) {
      in.PointerPolled();
      seen.emplace_back(Pointer().buttons, Pointer().x);
    }
    return seen;
  }

  PointerInput in;
};

using Seen = std::vector<std::pair<int, int>>;

TEST_F(WindowPointerInput, ClicksOfNoLengthAreEachSeenPressedThenReleased) {
  for (int i = 0; i < 3; ++i) {
    in.Buttons(1);
    in.Buttons(0);
  }
  EXPECT_EQ(Polls(7), (Seen{{1, 320}, {0, 320}, {1, 320}, {0, 320}, {1, 320}, {0, 320}, {0, 320}}));
  EXPECT_EQ(in.Pending(), 0u);
}

TEST_F(WindowPointerInput, MotionAfterAChangeWaitsForItToBeRead) {
  // Press, move 5, release, move 7, in one batch: the press is read where it was made, the
  // release after the first motion only, the second motion after the release.
  in.Buttons(1);
  in.Motion(5, 0);
  in.Buttons(0);
  in.Motion(3, 0);
  in.Motion(4, 0);
  EXPECT_EQ(Pointer().buttons, 1);  // the first change goes straight to the driver
  EXPECT_EQ(Polls(4), (Seen{{1, 320}, {0, 325}, {0, 332}, {0, 332}}));
}

TEST_F(WindowPointerInput, ReadStatesLetInputThroughAtOnce) {
  // With nothing waiting, motion and a change go straight to the driver, as does motion once
  // the change has been read: a drag follows the hand.
  in.Motion(10, 0);
  EXPECT_EQ(Pointer().x, 330);
  in.Buttons(2);
  EXPECT_EQ(Pointer().buttons, 2);
  in.PointerPolled();
  in.Motion(-4, 0);
  EXPECT_EQ(Pointer().x, 326);
  in.Buttons(3);  // the second button joins, read by the next poll
  EXPECT_EQ(Pointer().buttons, 3);
  in.Buttons(3);  // no change: nothing waits
  EXPECT_EQ(in.Pending(), 0u);
  // A poll that did not read the driver yet (a keyboard poll) lets nothing through.
  in.Buttons(0);
  EXPECT_EQ(Pointer().buttons, 3);
  EXPECT_EQ(in.Pending(), 1u);
  EXPECT_EQ(Polls(2), (Seen{{3, 326}, {0, 326}}));
}

TEST_F(WindowPointerInput, PositionsWaitBehindAChangeAndTheLastOneCounts) {
  // The seamless pointer: a position goes straight through when nothing waits; behind a button
  // change, positions in a row are taken together, the last one counting.
  in.Position(100, 50);
  EXPECT_EQ(Pointer().x, 100);
  in.Buttons(1);
  in.Position(200, 60);
  in.Position(210, 70);
  in.Buttons(0);
  in.Position(300, 80);
  EXPECT_EQ(in.Pending(), 3u);
  EXPECT_EQ(Polls(4), (Seen{{1, 100}, {0, 210}, {0, 300}, {0, 300}}));
  EXPECT_EQ(Pointer().y, 80);
  // Motion after a position moves on from it.
  in.Motion(8, 0);
  EXPECT_EQ(Pointer().x, 308);
}

TEST_F(WindowPointerInput, ResetDropsWhatWaitsAndLetsTheButtonsGo) {
  in.Buttons(1);
  in.Buttons(0);
  in.Buttons(1);
  in.Reset();
  EXPECT_EQ(Pointer().buttons, 0);
  EXPECT_EQ(in.Pending(), 0u);
  in.Buttons(4);  // straight through again
  EXPECT_EQ(Pointer().buttons, 4);
}

TEST_F(WindowPointerInput, ClicksWhileNobodyReadsAreBoundedAndTheLastStateWins) {
  // A thousand clicks while the program reads no pointer (the title): a bounded number waits,
  // and the buttons end up where the hand left them.
  for (int i = 0; i < 1000; ++i) {
    in.Buttons(1);
    in.Buttons(0);
  }
  in.Buttons(2);
  EXPECT_LE(in.Pending(), 64u);
  for (int i = 0; i < 200; ++i) in.PointerPolled();
  EXPECT_EQ(Pointer().buttons, 2);
  EXPECT_EQ(in.Pending(), 0u);
}

}  // namespace
