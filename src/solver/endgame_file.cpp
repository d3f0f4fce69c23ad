// The images of the standard boards' filters that the build makes (tools/endgamegen) and
// installs beside the program's other data, mapped once per process: every search of the run
// reads the same pages, which the system shares among the processes that map them. A program
// without one (the browser's, or one whose file is missing or damaged) searches without.
#include <array>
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
// More than any image of a filter (64 MiB and its header): anything larger is not one.
constexpr off_t kMostBytes = off_t{1} << 30;

// Where an image is looked for: installed, in share/zerviny beside the folder of the program
// (usr/bin and usr/games alike); in a build folder, where the build made it.
std::vector<std::string> Places(const char* file) {
  std::vector<std::string> places;
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string dir(exe, static_cast<std::size_t>(n));
    dir.resize(dir.rfind('/') + 1);
    places.push_back(dir + "../share/zerviny/" + file);
  }
#ifdef ZERVINY_ENDGAME_BUILT
  places.push_back(std::string(ZERVINY_ENDGAME_BUILT) + "/" + file);
#endif
  return places;
}

// The first image of the places that is whole, mapped for the rest of the run.
Image Map(const char* file) {
  for (const std::string& path : Places(file)) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    void* p = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMostBytes)
      p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (p == MAP_FAILED) continue;
#ifdef MADV_HUGEPAGE
    // Each lookup reads one line anywhere in the image. On pages of 2 MiB (read so from the
    // file where the system can) far fewer of them miss the address translation cache: the
    // cross's centre on one thread 0.127-0.135 s against 0.138-0.145 s, the 37-cell board's
    // (5,7) 10.4-11.5 s against 10.8-12.1 s.
    madvise(p, static_cast<std::size_t>(st.st_size), MADV_HUGEPAGE);
#endif
    const Image image{static_cast<const unsigned char*>(p), static_cast<std::size_t>(st.st_size)};
    if (WholeEndgameImage(image.data, image.size)) return image;
    munmap(p, image.size);
  }
  return {};
}
#endif

constexpr std::size_t kShapes = std::size(kCarriedShapes);

std::array<Image, kShapes> MapAll() {
  std::array<Image, kShapes> images;
#ifdef ZERVINY_ENDGAME_FILES
  for (std::size_t i = 0; i < kShapes; ++i) images[i] = Map(kCarriedShapes[i].file);
#endif
  return images;
}

}  // namespace

std::optional<EndgameFilter> CarriedEndgame(const WorkingBoard& board) {
  static const std::array<Image, kShapes> images = MapAll();
  for (const Image& image : images)
    if (std::optional<EndgameFilter> f = ReadEndgameImage(board, image.data, image.size)) return f;
  return std::nullopt;
}

}  // namespace solver
