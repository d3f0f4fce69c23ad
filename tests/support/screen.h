// Helpers of the dialog, replay and title tests: screen regions, a board set-up, the look of a
// message box.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "movelog/log.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "shell/globals.h"
#include "support/board.h"
#include "ui/message.h"

namespace dialogs_test {

// The framebuffer's rectangle (x1, y1)-(x2, y2), row by row.
inline std::vector<std::uint8_t> Region(int x1, int y1, int x2, int y2) {
  std::vector<std::uint8_t> out;
  const std::uint8_t* fb = platform::Framebuffer();
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.push_back(fb[y * kScreenW + x]);
  return out;
}
inline std::vector<std::uint8_t> WholeScreen() {
  return Region(0, 0, kScreenW - 1, kScreenH - 1);
}

// Steps that do nothing, so that the polls a screen makes after its last real input (a key test
// after a click, a pointer poll after a key) do not find the script run out.
inline platform::Script Padded(platform::Script s) {
  for (int i = 0; i < 4; ++i) s.Call([] {});
  return s;
}

// A click that the screen's pointer polls see: its key tests take script steps too, so the
// button is held for a few polls.
inline platform::Script& Tap(platform::Script& s, int x, int y, int buttons = 1) {
  return s.Move(x, y).Press(buttons).Wait(5).Release().Wait(5);
}
inline platform::Script Tapped(int x, int y) {
  platform::Script s;
  Tap(s, x, y);
  return s;
}

// Writes the picture as name.png into the folder ZERVINY_SNAPSHOTS names, if it is set.
inline void Snapshot(const std::string& name) {
  if (const char* dir = std::getenv("ZERVINY_SNAPSHOTS")) {
    platform::SnapshotPng(std::string(dir) + "/" + name + ".png", true);
  }
}

// The text rows of the message box: drawn by it alone, whatever lies under it.
inline std::vector<std::uint8_t> MessageText() {
  return Region(150, 188, 490, 245);
}

// How the message box looks with these two lines.
inline std::vector<std::uint8_t> MessageLook(const std::string& a, const std::string& b) {
  std::vector<std::uint8_t> shot;
  platform::RunHeadless(
      Padded(platform::Script().Wait(20).Call([&] { shot = MessageText(); }).Key(13)),
      [&] { Zprava(a, b); });
  return shot;
}

// A board of these rows with cells of cellSize pixels and the sensitivity knob's left edge at
// knob.
inline void SetBoard(const std::vector<std::string>& rows, Byte cellSize, Integer knob) {
  ::SetBoard(rows, cellSize);
  Globals& g = G();
  g.MysCit.x1 = knob;
  g.MysCit.x2 = static_cast<Integer>(knob + 20);
  g.MysCit.y1 = 180;
  g.MysCit.y2 = 200;
}

inline std::vector<Byte> Cells() {
  return G().Pole->cells;
}

// The move log's records, read straight from the file.
inline std::vector<std::int16_t> LogRecords() {
  std::vector<std::int16_t> out;
  const Integer n = LogLength();
  G().Zaznam.Seek(0);
  for (Integer i = 0; i < n; ++i) out.push_back(ReadRecord());
  return out;
}

// Writes the log: the starting hole, then source and target of each move.
inline void WriteLog(const std::vector<Integer>& records) {
  ClearLog();
  G().Zaznam.Seek(0);
  for (Integer r : records) WriteRecord(r);
}

}  // namespace dialogs_test
