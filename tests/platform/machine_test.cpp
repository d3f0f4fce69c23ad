// The headless machine: scripts, virtual time, quitting, snapshots, console and halts.
#include "platform/machine.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/halt.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "shell/cursors.h"
#include "shell/mouse.h"
#include "support/fixture.h"

namespace {

using platform::ElapsedMs;
using platform::Script;

class Machine : public HeadlessTest {};

TEST_F(Machine, OneStepPerPoll) {
  // Five steps in all, since Keys("ab") counts as two. The counts collected below read 4, 3, 2 for
  // the two keys and the move, 2 again for the poll that may not take the button step, then 1 and
  // 0 for the two pointer polls.
  platform::StartHeadless(Script{}.Keys("ab").Move(10, 20).Press(2).Release());
  std::vector<std::size_t> pending;
  for (int i = 0; i < 3; ++i) {
    platform::PollPoint();
    pending.push_back(platform::PendingSteps());
  }
  // A button change waits for a poll of the pointer: a keyboard poll leaves it pending.
  platform::PollPoint();
  pending.push_back(platform::PendingSteps());
  Integer stisk, x, y;
  ZjistiKurzor(stisk, x, y);
  EXPECT_EQ(stisk, 2);
  pending.push_back(platform::PendingSteps());
  ZjistiKurzor(stisk, x, y);
  EXPECT_EQ(stisk, 0);
  pending.push_back(platform::PendingSteps());
  EXPECT_EQ(pending, (std::vector<std::size_t>{4, 3, 2, 2, 1, 0}));
  // Taking a key step only queues the key, so both keys can still be read after the script has run
  // out.
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_EQ(platform::Pointer().x, 10);
  EXPECT_EQ(platform::Pointer().buttons, 0);
  EXPECT_THROW(platform::PollPoint(), platform::ScriptEnded);
  EXPECT_THROW(platform::PollPoint(), platform::ScriptEnded);  // and stays ended
}

TEST_F(Machine, VirtualTimePassesOnlyWhereTheProgramWaits) {
  // The long Wait leaves the script unfinished, so the ordinary poll below cannot throw
  // ScriptEnded. With these options the clock goes 3 after the poll, 103 after Delay and 108 after
  // the image copy.
  platform::StartHeadless(Script{}.Wait(1000), {.pollMs = 3, .imageCopyMs = 5});
  platform::PollPoint();
  EXPECT_EQ(ElapsedMs(), 3u);
  Delay(100);
  EXPECT_EQ(ElapsedMs(), 103u);
  platform::CurrentBackend().ImageCopied();
  EXPECT_EQ(ElapsedMs(), 108u);
  {
    // The guard works by scope: while it lives, polls add nothing to the clock, and its
    // destruction restores ordinary polling.
    platform::FastPolling fast;
    EXPECT_TRUE(platform::FastPollingOn());
    for (int i = 0; i < 10; ++i) platform::PollPoint();
    EXPECT_EQ(ElapsedMs(), 108u);
  }
  EXPECT_FALSE(platform::FastPollingOn());
}

TEST_F(Machine, FastPollsTakeStepsButDoNotEndTheScript) {
  platform::StartHeadless(Script{}.Key(27));
  {
    platform::FastPolling fast;
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 27);
    // The script is already empty here; an ordinary poll would throw on the first pass.
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(KeyPressed());
    EXPECT_THROW(ReadKey(), platform::ScriptEnded);  // waiting for a key is never fast
    // The exception was caught inside the guard's scope, so fast polling is still on.
    EXPECT_TRUE(platform::FastPollingOn());
  }
  EXPECT_THROW(KeyPressed(), platform::ScriptEnded);
}

// The Wait is taken at 1 ms and so runs out at 51 ms: the poll at 32 ms is too early for the key,
// the one at 63 ms gets it.
TEST_F(Machine, WaitHoldsTheFollowingStepsBack) {
  // Delay passes time but takes no step; the poll after the time has passed takes the key.
  platform::StartHeadless(Script{}.Wait(50).Key('k'));
  platform::PollPoint();  // takes the Wait at 1 ms
  Delay(30);
  EXPECT_FALSE(KeyPressed());  // 32 ms
  Delay(30);
  EXPECT_TRUE(KeyPressed());  // 63 ms
  EXPECT_EQ(ReadKey(), 'k');
}

TEST_F(Machine, TrailingWaitDelaysTheEnd) {
  int polls = 0;
  EXPECT_FALSE(platform::RunHeadless(Script{}.Wait(20), [&] {
    for (;;) {
      platform::PollPoint();
      ++polls;
    }
  }));
  // The first poll takes the Wait at 1 ms, which puts the end at 21 ms. Polls at 1 to 20 ms return
  // and are counted; the one at 21 ms throws before the increment.
  EXPECT_EQ(polls, 20);
  EXPECT_EQ(ElapsedMs(), 21u);
}

TEST_F(Machine, RunHeadlessTellsWhetherTheProgramFinished) {
  EXPECT_TRUE(platform::RunHeadless(Script{}.Key('x'), [] { EXPECT_EQ(ReadKey(), 'x'); }));
  // One key for two reads: the second ReadKey finds the script ended, which RunHeadless turns into
  // false instead of letting the exception out.
  EXPECT_FALSE(platform::RunHeadless(Script{}.Key('x'), [] {
    ReadKey();
    ReadKey();
  }));
}

TEST_F(Machine, CallRunsBetweenTheStepsAround) {
  std::vector<int> seen;
  // The callback sees '1' already queued, and its own KeyPressed does not take the step for '2',
  // which is why one step is still pending at the end.
  platform::StartHeadless(Script{}.Key('1').Call([&] { seen.push_back(KeyPressed()); }).Key('2'));
  platform::PollPoint();
  EXPECT_TRUE(seen.empty());
  platform::PollPoint();
  EXPECT_EQ(seen, (std::vector<int>{1}));
  EXPECT_EQ(platform::PendingSteps(), 1u);
}

TEST_F(Machine, QuitRequestEndsTheNextPollOnce) {
  // The Wait keeps the script alive, so QuitRequested is the only reason for a throw here.
  // Throwing uses the request up, hence a new RequestQuit before each further check.
  platform::StartHeadless(Script{}.Wait(1000));
  platform::RequestQuit();
  EXPECT_THROW(platform::PollPoint(), platform::QuitRequested);
  EXPECT_NO_THROW(platform::PollPoint());
  platform::RequestQuit();
  EXPECT_THROW(Delay(10), platform::QuitRequested);
  platform::RequestQuit();
  EXPECT_THROW(ReadKey(), platform::QuitRequested);
  platform::RequestQuit();
  platform::StartHeadless(Script{}.Wait(1000));  // a fresh machine forgets it
  EXPECT_NO_THROW(platform::PollPoint());
}

TEST_F(Machine, FreshMachineResetsEveryDevice) {
  platform::PushKey('a');
  NastavKurzor(10, 10);
  ZobrazKurzor();
  PutPixel(5, 5, 9);
  SetPaletteRegister(1, 63);
  TextAttr(0x4E);
  // Wait(0) gives KeyPressed a step to take; with an empty script it would throw ScriptEnded
  // instead of answering false. That single poll is also the 1 ms expected at the end.
  platform::StartHeadless(Script{}.Wait(0));
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(platform::Pointer().x, 320);
  EXPECT_EQ(platform::Pointer().level, -1);
  EXPECT_EQ(Px(5, 5), 0);
  EXPECT_EQ(platform::PaletteRegisters()[1], platform::kDefaultPalette[1]);
  EXPECT_EQ(platform::ConsoleAttribute(), 0x07);
  EXPECT_EQ(ElapsedMs(), 1u);
}

TEST_F(Machine, HeadlessWithoutDisplayFailsToOpen) {
  platform::StartHeadless(Script{}, {.display = false});
  EXPECT_FALSE(platform::CurrentBackend().Open());
  platform::StartHeadless(Script{});
  EXPECT_TRUE(platform::CurrentBackend().Open());
}

// A small program whose picture depends on the input and on the time.
void Scribble() {
  // Never returns by itself: the loop is left by the exception a poll throws when the script ends.
  for (;;) {
    Integer b, x, y;
    ZjistiKurzor(b, x, y);
    // The colour comes from the virtual clock, so a run whose timing differed would leave other
    // pixels.
    if (b) PutPixel(x, y, static_cast<Word>(ElapsedMs() % 16));
    // The low four bits pick the register: '3' is 0x33 and changes register 3, '4' changes
    // register 4.
    if (KeyPressed()) SetPaletteRegister(static_cast<Byte>(ReadKey() & 15), 7);
  }
}

std::vector<std::uint32_t> ScribbleOnce() {
  Script s;
  s.Move(5, 5).Press().Wait(7);
  // Horizontal motion cycles through 0 to 4 and vertical through -1, 0, 1, so the held button
  // draws a trail instead of a single dot.
  for (int i = 0; i < 40; ++i) s.MoveBy(i % 5, (i * 7) % 3 - 1);
  s.Key('3').Release().Key('4');
  EXPECT_FALSE(platform::RunHeadless(s, Scribble));
  return platform::PresentedRgb();
}

TEST_F(Machine, SameScriptSamePixels) {
  const auto first = ScribbleOnce();
  const auto second = ScribbleOnce();
  EXPECT_EQ(first, second);
  // Compares with a picture of the same size filled with the first pixel's colour; two blank
  // pictures would be equal too and prove nothing.
  EXPECT_NE(first, std::vector<std::uint32_t>(first.size(), first[0]));  // it drew something
}

TEST_F(Machine, PresentedPictureAppliesThePaletteAndThePointerOnRequest) {
  PutPixel(1, 1, 4);
  SetPaletteRegister(4, 0x3F);
  const auto rgb = platform::PresentedRgb();
  EXPECT_EQ(rgb[kScreenW + 1], platform::RgbOfColourValue(0x3F));
  EXPECT_EQ(rgb[0], platform::RgbOfColourValue(platform::kDefaultPalette[0]));
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  NastavKurzor(100, 100);
  ZobrazKurzor();
  // One pixel right of and below the pointer's position lies the arrow's white body, colour 15;
  // the tip itself is black outline.
  EXPECT_EQ(platform::PresentedRgb(true)[101 * kScreenW + 101],
            platform::RgbOfColourValue(platform::kDefaultPalette[15]));
  EXPECT_EQ(platform::PresentedRgb(false)[101 * kScreenW + 101], rgb[0]);
}

// Reads a PNG back as 0x00RRGGBB values.
std::vector<std::uint32_t> ReadPng(const std::string& path, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set after the header is read, because that call fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  // Three bytes make one value: 0x12, 0x34, 0x56 become 0x123456.
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = (bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2];
  return rgb;
}

TEST_F(Machine, SnapshotPngHoldsThePresentedPicture) {
  SetFillStyle(SolidFill, 14);
  // The bar reaches the last column and row, so a picture cut short or shifted would not match.
  Bar(600, 400, 639, 479);
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  ZobrazKurzor();
  for (bool withPointer : {false, true}) {
    ASSERT_TRUE(platform::SnapshotPng("shot.png", withPointer));
    // A failed read leaves both sizes at 0 and returns an empty vector, so it cannot pass for a
    // match.
    int w = 0, h = 0;
    EXPECT_EQ(ReadPng("shot.png", w, h), platform::PresentedRgb(withPointer));
    EXPECT_EQ(w, kScreenW);
    EXPECT_EQ(h, kScreenH);
  }
  EXPECT_FALSE(platform::SnapshotPng("no-such-dir/shot.png"));
}

TEST_F(Machine, ConsoleCapturesTextAndAttribute) {
  TextAttr(0x4E);
  ConsoleWrite("FILE ", false);
  // The second argument ends the line: false lets the next text follow directly, true adds the
  // newline.
  ConsoleWrite("ERROR", true);
  EXPECT_EQ(platform::CapturedConsole(), "FILE ERROR\n");
  EXPECT_EQ(platform::ConsoleAttribute(), 0x4E);
}

TEST_F(Machine, RunErrorReportsAndHaltsWithItsCode) {
  for (int code : {100, 101, 5}) {
    // Starts the capture afresh for each code; otherwise the second pass would also find the first
    // message.
    platform::CaptureConsole();
    try {
      RunError(code);
      // Reached only if RunError comes back; it has to leave by throwing Halt.
      ADD_FAILURE() << "RunError returned";
    } catch (const Halt& halt) {
      EXPECT_EQ(halt.code, code);
    }
    EXPECT_EQ(platform::CapturedConsole(), "Runtime error " + std::to_string(code) + "\n");
  }
}

}  // namespace
