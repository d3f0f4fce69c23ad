#include "platform/sdl/pointer_input.h"

#include "platform/mouse.h"

namespace platform {
namespace {
// Changes held back while the program reads no pointer at all (the title, a long drawing) are
// bounded: past this many the oldest are let through at once, and the last state still wins.
constexpr std::size_t kMaxPending = 64;
}  // namespace

void PointerInput::Apply(const Change& c) {
  if (c.buttons) {
    MouseButtons(c.a);
    seen_ = false;
  } else {
    MouseMotion(c.a, c.b);
  }
}

void PointerInput::Push(const Change& c) {
  if (queue_.size() >= kMaxPending) {
    Apply(queue_.front());
    queue_.pop_front();
  }
  queue_.push_back(c);
}

void PointerInput::Motion(int mickeysX, int mickeysY) {
  if (queue_.empty() && seen_) {
    MouseMotion(mickeysX, mickeysY);
  } else if (!queue_.empty() && !queue_.back().buttons) {
    queue_.back().a += mickeysX;
    queue_.back().b += mickeysY;
  } else {
    Push({false, mickeysX, mickeysY});
  }
}

void PointerInput::Buttons(int buttons) {
  if (buttons == buttons_) return;
  buttons_ = buttons;
  const Change c{true, buttons, 0};
  if (queue_.empty() && seen_)
    Apply(c);
  else
    Push(c);
}

void PointerInput::PointerPolled() {
  // A state not read yet is read now, unchanged. Otherwise the next changes are let through:
  // the motion up to the next button change, and that change, which this poll then reads.
  if (seen_) {
    while (!queue_.empty()) {
      const Change c = queue_.front();
      queue_.pop_front();
      Apply(c);
      if (c.buttons) break;
    }
  }
  seen_ = true;
}

void PointerInput::Reset() {
  queue_.clear();
  buttons_ = 0;
  seen_ = true;
  MouseButtons(0);
}

}  // namespace platform
