// The image of the 33-hole cross's filter that the build makes (tools/endgamegen) and installs
// beside the program's other data, mapped once per process: every search of the run reads the
// same pages, which the system shares among the processes that map them. A program without
// it (the browser's, or one whose file is missing or damaged) searches without.
#include <cstddef>
#include <string>
#include <vector>

#include "solver/endgame.h"

#ifdef ZERVINY_ENDGAME_FILES
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#endif

namespace solver {

namespace {

struct Image {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

#ifdef ZERVINY_ENDGAME_FILES
// More than any image of the filter (16 MiB and its header): anything larger is not one.
constexpr off_t kMostBytes = off_t{1} << 30;

// Where the image is looked for: installed, in share/zerviny beside the folder of the program
// (usr/bin and usr/games alike); in a build folder, where the build made it.
std::vector<std::string> Places() {
  std::vector<std::string> places;
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string dir(exe, static_cast<std::size_t>(n));
    dir.resize(dir.rfind('/') + 1);
    places.push_back(dir + "../share/zerviny/" + kEndgameFile);
  }
#ifdef ZERVINY_ENDGAME_BUILT
  places.push_back(ZERVINY_ENDGAME_BUILT);
#endif
  return places;
}

// The first image of the places that is whole, mapped for the rest of the run.
Image Map() {
  for (const std::string& path : Places()) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    void* p = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMostBytes)
      p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (p == MAP_FAILED) continue;
    const Image image{static_cast<const unsigned char*>(p), static_cast<std::size_t>(st.st_size)};
    if (WholeEndgameImage(image.data, image.size)) return image;
    munmap(p, image.size);
  }
  return {};
}
#endif

}  // namespace

std::optional<EndgameFilter> CarriedEndgame(const WorkingBoard& board) {
#ifdef ZERVINY_ENDGAME_FILES
  static const Image image = Map();
#else
  static const Image image;
#endif
  return ReadEndgameImage(board, image.data, image.size);
}

}  // namespace solver
