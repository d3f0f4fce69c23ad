// The headless backend: no window, a virtual clock and a script of input. Virtual time passes
// only where the program waits (a paced poll, a Delay, an image copy); drawing and the
// solver's fast polls take none, so the same script always gives the same pixels.
#include "platform/devices.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"

namespace platform {
namespace {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(Script script, HeadlessOptions options)
      : steps_(std::move(script.steps)), options_(options) {}

  bool Open() override { return options_.display; }
  void Close() override {}

  void Poll() override {
    const bool fast = FastPollingOn();
    if (!fast) now_ += options_.pollMs;
    if (next_ < steps_.size()) {
      if (now_ >= gate_ && (InPointerPoll() || !IsButtonStep(steps_[next_]))) TakeStep();
      return;
    }
    // A fast poll is a computation looking for a cancel, not a screen waiting for input:
    // the computation goes on to its end, and the next paced poll ends the script.
    if (now_ >= gate_ && !fast) throw ScriptEnded{};
  }

  void Wait(unsigned ms) override { now_ += ms; }
  std::uint64_t Now() override { return now_; }
  void ImageCopied() override { now_ += options_.imageCopyMs; }

  std::size_t Pending() const { return steps_.size() - next_; }

 private:
  static bool IsButtonStep(const Step& step) {
    return step.kind == Step::kPress || step.kind == Step::kRelease;
  }

  void TakeStep() {
    // The step is copied out first: a Call may start a new machine, destroying this one.
    Step step = steps_[next_++];
    switch (step.kind) {
      case Step::kMove:
        MouseWarp(step.a, step.b);
        break;
      case Step::kMoveBy:
        MouseMotion(step.a, step.b);
        break;
      case Step::kPress:
        MouseButtons(step.a);
        break;
      case Step::kRelease:
        MouseButtons(0);
        break;
      case Step::kKey:
        PushKey(static_cast<Byte>(step.a));
        break;
      case Step::kExtKey:
        PushExtendedKey(static_cast<Byte>(step.a));
        break;
      case Step::kWait:
        gate_ = now_ + static_cast<unsigned>(step.a);
        break;
      case Step::kCall:
        if (step.call) step.call();
        break;
    }
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  HeadlessOptions options_;
  std::uint64_t now_ = 0;
  std::uint64_t gate_ = 0;
};

HeadlessBackend* CurrentHeadless() {
  return dynamic_cast<HeadlessBackend*>(&CurrentBackend());
}

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(Script script, HeadlessOptions options) {
  return std::make_unique<HeadlessBackend>(std::move(script), options);
}

Script& Script::Move(int x, int y) {
  steps.push_back({Step::kMove, x, y, {}});
  return *this;
}
Script& Script::MoveBy(int mickeysX, int mickeysY) {
  steps.push_back({Step::kMoveBy, mickeysX, mickeysY, {}});
  return *this;
}
Script& Script::Press(int buttons) {
  steps.push_back({Step::kPress, buttons, 0, {}});
  return *this;
}
Script& Script::Release() {
  steps.push_back({Step::kRelease, 0, 0, {}});
  return *this;
}
Script& Script::Click(int x, int y, int buttons) {
  return Move(x, y).Press(buttons).Release();
}
Script& Script::Key(char ch) {
  steps.push_back({Step::kKey, static_cast<unsigned char>(ch), 0, {}});
  return *this;
}
Script& Script::Keys(const std::string& text) {
  for (char ch : text) Key(ch);
  return *this;
}
Script& Script::ExtKey(std::uint8_t scanCode) {
  steps.push_back({Step::kExtKey, scanCode, 0, {}});
  return *this;
}
Script& Script::Wait(unsigned ms) {
  steps.push_back({Step::kWait, static_cast<int>(ms), 0, {}});
  return *this;
}
Script& Script::Call(std::function<void()> fn) {
  steps.push_back({Step::kCall, 0, 0, std::move(fn)});
  return *this;
}

void StartHeadless(Script script, HeadlessOptions options) {
  StartMachine(MakeHeadlessBackend(std::move(script), options));
}

bool RunHeadless(Script script, const std::function<void()>& fn, HeadlessOptions options) {
  StartHeadless(std::move(script), options);
  try {
    fn();
  } catch (const ScriptEnded&) {
    return false;
  }
  return true;
}

std::size_t PendingSteps() {
  HeadlessBackend* headless = CurrentHeadless();
  return headless ? headless->Pending() : 0;
}

std::vector<std::uint32_t> PresentedRgb(bool withPointer) {
  const std::size_t n = static_cast<std::size_t>(kScreenW) * kScreenH;
  std::vector<std::uint8_t> picture(Framebuffer(), Framebuffer() + n);
  if (withPointer) ComposePointer(picture.data());
  std::uint32_t lut[16];
  for (int i = 0; i < 16; ++i) lut[i] = RgbOfColourValue(PaletteRegisters()[i] & 0x3F);
  std::vector<std::uint32_t> rgb(n);
  for (std::size_t i = 0; i < n; ++i) rgb[i] = lut[picture[i] & 15];
  return rgb;
}

}  // namespace platform
