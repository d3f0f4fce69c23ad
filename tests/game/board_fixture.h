// Boards for the rule and log tests, written as rows: 'X' a peg, 'o' an empty hole, '.' no
// cell.
#pragma once
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "shell/globals.h"
#include "support/fixture.h"

inline void SetBoard(const std::vector<std::string>& rows, Byte velikost = 25) {
  Globals& g = G();
  if (g.Pole != nullptr) DisposePole();
  g.PoleVyska = static_cast<Byte>(rows.size());
  g.PoleSirka = static_cast<Byte>(rows[0].size());
  g.Velikost = velikost;
  NewPole();
  for (int y = 1; y <= g.PoleVyska; ++y)
    for (int x = 1; x <= g.PoleSirka; ++x) {
      const char c = rows[y - 1][x - 1];
      Cell(x, y) = c == 'X' ? 1 : c == 'o' ? 2 : 0;
    }
}

inline std::vector<std::string> BoardRows() {
  std::vector<std::string> rows;
  for (int y = 1; y <= G().PoleVyska; ++y) {
    std::string row;
    for (int x = 1; x <= G().PoleSirka; ++x) row += ".Xo"[Cell(x, y)];
    rows.push_back(row);
  }
  return rows;
}

// HeadlessTest that also clears the file layer's injected faults.
class FileLayerTest : public HeadlessTest {
 protected:
  void TearDown() override {
    dos::testing::ClearFaults();
    HeadlessTest::TearDown();
  }
};
