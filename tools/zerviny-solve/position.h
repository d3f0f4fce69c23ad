// Start positions for the command-line solver: a board typed as text, a saved game, or a
// board file with one hole emptied. Files are checked as the game checks them when it loads
// them (formats/parse.h).
#pragma once
#include <optional>
#include <string>

#include "solver/search.h"

namespace solve_cli {

// Rows from the top joined by "/", each cell "." (no hole), "o" (peg) or "_" (empty hole).
// On failure returns nothing and sets error to one line saying why.
std::optional<solver::WorkingBoard> FromText(const std::string& rows, std::string& error);
// The position saved in a game file (.hra).
std::optional<solver::WorkingBoard> FromGameFile(const std::string& path, std::string& error);
// The full board of a board file (.pol) with the hole (x, y) emptied.
std::optional<solver::WorkingBoard> FromBoardFile(const std::string& path, int x, int y,
                                                  std::string& error);

}  // namespace solve_cli
