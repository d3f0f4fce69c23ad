/*
 * Writes one square picture in two forms: as an RGBA PNG through libpng, and as SVG text made of
 * filled rectangles. Pixels are 32-bit values with alpha in the top byte, then red, green and
 * blue, and both forms unpack them with the same helper. WriteAll takes the master picture once,
 * derives each PNG size from it, then writes the SVG from the master itself. It stops at the first
 * file that fails, and files written before that stay on disk.
 */
#include "icons.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace icons {

namespace {

std::uint8_t Channel(std::uint32_t c, int shift) {
  return static_cast<std::uint8_t>(c >> shift);
}

bool WriteRows(FILE* file, const Picture& p) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports its errors by a long jump back here; row lives outside it.
  std::vector<png_byte> row(static_cast<std::size_t>(p.side) * 4);
  if (!info || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.side), static_cast<png_uint_32>(p.side), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < p.side; ++y) {
    for (int x = 0; x < p.side; ++x) {
      const std::uint32_t c = p.At(x, y);
      // Puts the bytes in the order PNG wants, R, G, B, A: k = 0, 1, 2 shift by 16, 8, 0, and k =
      // 3 takes alpha from bit 24.
      for (int k = 0; k < 4; ++k)
        row[static_cast<std::size_t>(x) * 4 + k] = Channel(c, k == 3 ? 24 : 16 - 8 * k);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Exactly fills s: "#", six digits and the terminator. The mask drops alpha, so 0xFF0A0B0C gives
// "#0a0b0c"; unmasked, the eight digits would be cut to "#ff0a0b".
std::string Hex(std::uint32_t c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%06x", static_cast<unsigned>(c & 0xFFFFFF));
  return s;
}

}  // namespace

bool WritePng(const Picture& p, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = WriteRows(file, p);
  // Closed even after a failed write. The result counts because buffered bytes may reach the disk
  // only here.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

std::string Svg(const Picture& p) {
  struct Run {
    int x, y, w, h;
    std::uint32_t c;
  };
  std::vector<Run> runs, open;
  for (int y = 0; y < p.side; ++y) {
    std::vector<Run> row;
    for (int x = 0; x < p.side;) {
      int end = x;
      while (end < p.side && p.At(end, y) == p.At(x, y)) ++end;
      if (Channel(p.At(x, y), 24) != 0) row.push_back({x, y, end - x, 1, p.At(x, y)});
      x = end;
    }
    // A run that repeats the one above it exactly lengthens that rectangle.
    std::vector<Run> next;
    // Example: a run at x 2, width 3, height 1 from row 4 meets the same run and colour in row 5;
    // since 4 + 1 == 5 it grows to height 2.
    for (Run r : row) {
      bool merged = false;
      for (Run& o : open) {
        if (o.x == r.x && o.w == r.w && o.c == r.c && o.y + o.h == y) {
          ++o.h;
          next.push_back(o);
          // Width 0 marks the old entry as carried on, its longer copy being already in next, so
          // the loop below does not also emit it.
          o.w = 0;
          merged = true;
          break;
        }
      }
      if (!merged) next.push_back(r);
    }
    for (const Run& o : open)
      if (o.w != 0) runs.push_back(o);
    open = next;
  }
  // Rectangles that reach the bottom row are still open and would otherwise be lost.
  runs.insert(runs.end(), open.begin(), open.end());

  const std::string side = std::to_string(p.side);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
      "\" shape-rendering=\"crispEdges\">\n";
  for (const Run& r : runs)
    out += "<rect x=\"" + std::to_string(r.x) + "\" y=\"" + std::to_string(r.y) + "\" width=\"" +
           std::to_string(r.w) + "\" height=\"" + std::to_string(r.h) + "\" fill=\"" + Hex(r.c) +
           "\"/>\n";
  out += "</svg>\n";
  return out;
}

bool WriteAll(const std::string& dir, const std::string& name) {
  namespace fs = std::filesystem;
  const Picture master = Master();
  const fs::path hicolor = fs::path(dir) / "hicolor";
  std::error_code ec;
  for (int px : kSizes) {
    const fs::path folder = hicolor / (std::to_string(px) + "x" + std::to_string(px)) / "apps";
    // With ec this reports no exception; a folder that could not be made shows up as the failed
    // write below.
    fs::create_directories(folder, ec);
    const fs::path file = folder / (name + ".png");
    if (!WritePng(AtSize(master, px), file.string())) {
      std::fprintf(stderr, "zerviny-render: cannot write %s\n", file.c_str());
      return false;
    }
  }
  const fs::path folder = hicolor / "scalable" / "apps";
  fs::create_directories(folder, ec);
  const fs::path file = folder / (name + ".svg");
  std::ofstream svg(file);
  svg << Svg(master);
  // Closing flushes the stream, so the test after it also catches a late write error.
  svg.close();
  if (!svg) {
    std::fprintf(stderr, "zerviny-render: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace icons
