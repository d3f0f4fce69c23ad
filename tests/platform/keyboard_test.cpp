#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/machine.h"
#include "support/fixture.h"

namespace {

using platform::Script;

class Keyboard : public HeadlessTest {};

TEST_F(Keyboard, ExtendedKeyArrivesAsZeroThenScanCode) {
  platform::PushKey('a');
  platform::PushExtendedKey(platform::scan::Up);
  platform::PushKey(13);
  const char expected[] = {'a', 0, 72, 13};
  for (char ch : expected) {
    ASSERT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), ch);
  }
}

TEST_F(Keyboard, KeyPressedIsAPollThatNeverWaits) {
  // Each KeyPressed takes one scripted step: the Wait, then nothing until the time has
  // passed, then the key.
  platform::StartHeadless(Script{}.Wait(5).ExtKey(platform::scan::AltLetter['O' - 'A']));
  int falseAnswers = 0;
  while (!KeyPressed()) ++falseAnswers;
  EXPECT_EQ(falseAnswers, 5);  // the Wait step, then 4 polls of 1 ms until 5 ms have passed
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 24);
  // A key still waiting is reported though the script has ended.
  platform::PushKey('x');
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_THROW(KeyPressed(), platform::ScriptEnded);
}

TEST_F(Keyboard, ReadKeyWaitsForTheScriptedKey) {
  platform::StartHeadless(Script{}.Wait(100).Key('z'));
  EXPECT_EQ(ReadKey(), 'z');
  EXPECT_GE(platform::ElapsedMs(), 100u);
  EXPECT_THROW(ReadKey(), platform::ScriptEnded);
}

TEST_F(Keyboard, FreshMachineHasNoKeys) {
  platform::PushKey('q');
  platform::StartHeadless(Script{}.Wait(0));
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
