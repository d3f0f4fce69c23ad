// Writes the image of the filter of positions of up to 13 pegs on the 33-hole cross from
// which the search succeeds (solver/endgame.h), which the program reads from its data.
#include <cstdio>
#include <string>
#include <vector>

#include "solver/endgame.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: endgamegen OUTPUT\n");
    return 1;
  }
  // The cross: a 7 x 7 board without its four 2 x 2 corners.
  solver::WorkingBoard cross;
  cross.PoleSirka = cross.PoleVyska = 7;
  for (int y = 1; y <= 7; ++y)
    for (int x = 1; x <= 7; ++x)
      if ((x >= 3 && x <= 5) || (y >= 3 && y <= 5)) cross.Po2[y][x] = 1;
  const std::vector<unsigned char> image = solver::MakeEndgameImage(cross, 13);
  // Written beside the output and renamed, so that a failed run leaves no partial image.
  const std::string part = std::string(argv[1]) + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (f == nullptr) {
    std::perror(part.c_str());
    return 1;
  }
  const bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
  if (std::fclose(f) != 0 || !ok || std::rename(part.c_str(), argv[1]) != 0) {
    std::perror(argv[1]);
    std::remove(part.c_str());
    return 1;
  }
  return 0;
}
