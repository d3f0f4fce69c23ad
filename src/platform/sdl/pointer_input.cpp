#include "platform/sdl/pointer_input.h"

#include "platform/mouse.h"

namespace platform {
namespace {
// Changes held back while the program reads no pointer at all (the title, a long drawing) are
// bounded: past this many the oldest are let through at once, and the last state still wins.
constexpr std::size_t kMaxPending = 64;
}  // namespace

void PointerInput::Apply(const Change& c) {
  switch (c.kind) {
    case Kind::kButtons:
      MouseButtons(c.a);
      seen_ = false;
      break;
    case Kind::kMotion:
      MouseMotion(c.a, c.b);
      break;
    case Kind::kPosition:
      MouseFollow(c.a, c.b);
      break;
  }
}

void PointerInput::Push(const Change& c) {
  if (queue_.size() >= kMaxPending) {
    Apply(queue_.front());
    queue_.pop_front();
  }
  queue_.push_back(c);
}

void PointerInput::Move(const Change& c) {
  if (queue_.empty() && seen_) {
    Apply(c);
  } else if (!queue_.empty() && queue_.back().kind == c.kind) {
    // Motion waiting adds up; of positions waiting the last counts.
    Change& last = queue_.back();
    last.a = c.kind == Kind::kMotion ? last.a + c.a : c.a;
    last.b = c.kind == Kind::kMotion ? last.b + c.b : c.b;
  } else {
    Push(c);
  }
}

void PointerInput::Motion(int mickeysX, int mickeysY) {
  Move({Kind::kMotion, mickeysX, mickeysY});
}

void PointerInput::Position(int x, int y) {
  Move({Kind::kPosition, x, y});
}

void PointerInput::Buttons(int buttons) {
  if (buttons == buttons_) return;
  buttons_ = buttons;
  const Change c{Kind::kButtons, buttons, 0};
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
      if (c.kind == Kind::kButtons) break;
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
