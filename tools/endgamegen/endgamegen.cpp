// Writes the image of the filter of a standard board's positions of few pegs from which the
// search succeeds (solver/endgame.h), which the program reads from its data: endgamegen NAME
// OUTPUT, NAME the image's name in solver::kCarriedShapes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "solver/endgame.h"

int main(int argc, char** argv) {
  const solver::CarriedShape* shape = nullptr;
  for (const solver::CarriedShape& s : solver::kCarriedShapes)
    if (argc == 3 && std::strcmp(argv[1], s.file) == 0) shape = &s;
  if (shape == nullptr) {
    std::fprintf(stderr, "usage: endgamegen NAME OUTPUT, NAME one of:");
    for (const solver::CarriedShape& s : solver::kCarriedShapes)
      std::fprintf(stderr, " %s", s.file);
    std::fprintf(stderr, "\n");
    return 1;
  }
  const std::vector<unsigned char> image =
      solver::MakeEndgameImage(solver::BoardOf(*shape), shape->maxPegs);
  // Written beside the output and renamed, so that a failed run leaves no partial image.
  const std::string out = argv[2], part = out + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (f == nullptr) {
    std::perror(part.c_str());
    return 1;
  }
  const bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
  if (std::fclose(f) != 0 || !ok || std::rename(part.c_str(), out.c_str()) != 0) {
    std::perror(out.c_str());
    std::remove(part.c_str());
    return 1;
  }
  return 0;
}
