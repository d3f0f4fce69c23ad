// The window's pointer input on its way to the mouse driver. A window delivers its events in
// batches, and a press and a release can arrive in one (a quick click, a touchpad tap, a remote
// desktop): set straight into the driver, the press would be gone before the program polled.
// So once the buttons have changed, further input waits until the program's poll of the pointer
// has read them: the polls see the buttons and the position in the order they came, each state
// of the buttons for at least one poll (motion in between may be taken together).
#pragma once
#include <cstddef>
#include <deque>

namespace platform {

class PointerInput {
 public:
  // Relative motion in mickeys (the captured pointer), the pointer at a screen pixel (the
  // seamless one, MouseFollow), and the new state of the buttons (bit 0 left, 1 right, 2 middle).
  void Motion(int mickeysX, int mickeysY);
  void Position(int x, int y);
  void Buttons(int buttons);
  // A poll of the pointer (the driver's position-and-buttons service) reads the driver next.
  void PointerPolled();
  // The window lets the pointer go, or takes it: nothing waits, no button is down.
  void Reset();
  // Changes not yet let through (a measure for tests).
  std::size_t Pending() const { return queue_.size(); }

 private:
  enum class Kind { kButtons, kMotion, kPosition };
  struct Change {
    Kind kind;
    int a, b;  // the buttons, the motion, or the position
  };
  void Apply(const Change& c);
  void Push(const Change& c);
  // Motion or a position: let through at once when nothing waits, else after what waits.
  void Move(const Change& c);

  std::deque<Change> queue_;
  int buttons_ = 0;   // the state of the buttons last given, let through or waiting
  bool seen_ = true;  // a poll has read the driver since its buttons last changed
};

}  // namespace platform
