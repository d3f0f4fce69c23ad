// The presented picture as a PNG file (tests, the picture renderer). Apart from the headless
// backend so that a build without libpng (the browser's) has the backend all the same.
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "platform/graph.h"
#include "platform/machine.h"

namespace platform {

namespace {
// Writes the rows; libpng reports its errors by a long jump back to the setjmp here.
bool WritePng(FILE* file, const std::vector<std::uint32_t>& rgb, std::vector<png_byte>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kScreenW, kScreenH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const std::uint32_t c = rgb[static_cast<std::size_t>(y) * kScreenW + x];
      row[x * 3] = static_cast<png_byte>(c >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(c >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

bool SnapshotPng(const std::string& path, bool withPointer) {
  const std::vector<std::uint32_t> rgb = PresentedRgb(withPointer);
  std::vector<png_byte> row(kScreenW * 3);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = WritePng(file, rgb, row);
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

}  // namespace platform
