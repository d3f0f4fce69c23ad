// Build-time font embedder: reads the 8 x 8 PC console font (PSF1 or PSF2, gzip-compressed)
// and two Hershey stroke fonts (.jhf) and writes them as C++ tables for platform/fonts.h.
//
//   zerviny_fontgen <font.psf.gz> <script.jhf> <complex.jhf> <out.cpp>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::cerr << "zerviny_fontgen: " << what << "\n";
  std::exit(1);
}

std::vector<unsigned char> ReadGzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) Fail("cannot open " + path);
  std::vector<unsigned char> out;
  unsigned char buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  if (n < 0) Fail("cannot decompress " + path);
  gzclose(f);
  return out;
}

std::uint32_t Le32(const std::vector<unsigned char>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | std::uint32_t(d[at + 3]) << 24;
}

// The first 256 glyphs of an 8-pixel-wide, 8-row console font.
std::vector<unsigned char> ReadPsf(const std::string& path) {
  std::vector<unsigned char> d = ReadGzip(path);
  std::size_t start = 0, height = 0, stride = 0, count = 0, width = 8;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    start = 4;
    height = stride = d[3];
    count = (d[2] & 1) ? 512 : 256;
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864ab572u) {
    start = Le32(d, 8);
    count = Le32(d, 16);
    stride = Le32(d, 20);
    height = Le32(d, 24);
    width = Le32(d, 28);
  } else {
    Fail(path + " is not a PSF font");
  }
  if (height != 8 || width != 8 || stride != 8 || count < 256 || d.size() < start + 256 * 8)
    Fail(path + " is not an 8 x 8 font with 256 glyphs");
  return {d.begin() + start, d.begin() + start + 256 * 8};
}

struct Glyph {
  int left = 0, right = 0;
  std::vector<int> xy;  // pairs; pen up as (-128, -128)
};

// A .jhf file: one glyph a line, ASCII 32 upwards in order.
std::vector<Glyph> ReadJhf(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot open " + path);
  std::vector<Glyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 10) continue;
    int n = std::atoi(line.substr(5, 3).c_str());
    if (n < 1 || line.size() < 8 + 2 * std::size_t(n)) Fail(path + ": bad glyph line: " + line);
    Glyph g;
    g.left = line[8] - 'R';
    g.right = line[9] - 'R';
    for (int i = 1; i < n; ++i) {
      char a = line[8 + 2 * i], b = line[9 + 2 * i];
      if (a == ' ' && b == 'R') {
        g.xy.push_back(-128);
        g.xy.push_back(-128);
      } else {
        g.xy.push_back(a - 'R');
        g.xy.push_back(b - 'R');
      }
    }
    glyphs.push_back(std::move(g));
  }
  if (glyphs.size() < 95 || glyphs.size() > 96)
    Fail(path + ": expected the glyphs of ASCII 32..126");
  return glyphs;
}

// Spacing of the complex roman for font 8. The Hershey file gives some glyphs (C, O, S, Z, the
// digits) three units of room beside their ink, so that captions grow wider than the hot-key
// underlines under them expect and the menu's labels run under the arrow buttons beside them.
// Each glyph keeps at most kMaxBearing units beside its ink on either side, S and Z, whose
// open diagonal shapes already leave room beside them, kMaxNarrowBearing; the space, which has
// no ink, advances kSpaceAdvance units. With S and Z at two units "VSECHNO ZPET" is a pixel
// wider than the underline under its V expects.
constexpr int kMaxBearing = 2;
constexpr int kMaxNarrowBearing = 1;
constexpr const char* kNarrowGlyphs = "SZ";
constexpr int kSpaceAdvance = 17;

void Tighten(std::vector<Glyph>& glyphs) {
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    Glyph& g = glyphs[i];
    const char c = static_cast<char>(32 + i);
    const int bearing = std::string_view(kNarrowGlyphs).find(c) != std::string_view::npos
                            ? kMaxNarrowBearing
                            : kMaxBearing;
    int lo = 127, hi = -128;
    for (std::size_t k = 0; k + 1 < g.xy.size(); k += 2) {
      if (g.xy[k] == -128) continue;
      lo = std::min(lo, g.xy[k]);
      hi = std::max(hi, g.xy[k]);
    }
    if (lo > hi) continue;
    g.left = std::max(g.left, lo - bearing);
    g.right = std::min(g.right, hi + bearing);
  }
  glyphs[0].left = -(kSpaceAdvance / 2);
  glyphs[0].right = kSpaceAdvance - kSpaceAdvance / 2;
}

void WriteStroke(std::ostream& o, const std::string& name, const std::vector<Glyph>& glyphs) {
  o << "static const std::int8_t k" << name << "Vertices[] = {";
  std::size_t k = 0;
  for (const Glyph& g : glyphs)
    for (int v : g.xy) o << ((k++ % 24) ? "" : "\n ") << v << ",";
  o << "0};\nstatic const StrokeGlyph k" << name << "Glyphs[] = {\n";
  std::size_t off = 0;
  for (const Glyph& g : glyphs) {
    o << " {" << g.left << "," << g.right << "," << off << "," << g.xy.size() / 2 << "},\n";
    off += g.xy.size();
  }
  o << "};\nconst StrokeFont k" << name << "Font = {k" << name << "Glyphs, 32, " << glyphs.size()
    << ", k" << name << "Vertices};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) Fail("usage: zerviny_fontgen font.psf.gz script.jhf complex.jhf out.cpp");
  std::vector<unsigned char> bitmap = ReadPsf(argv[1]);
  std::vector<Glyph> script = ReadJhf(argv[2]);
  std::vector<Glyph> complex = ReadJhf(argv[3]);
  Tighten(complex);

  std::ostringstream o;
  o << "// Generated by zerviny_fontgen from Debian's console-data and hershey-fonts-data.\n"
       "#include \"platform/fonts.h\"\n\nnamespace platform::fonts {\n\n"
       "const std::uint8_t kBitmap8x8[256][8] = {\n";
  for (int c = 0; c < 256; ++c) {
    o << " {";
    for (int r = 0; r < 8; ++r) o << int(bitmap[c * 8 + r]) << (r < 7 ? "," : "");
    o << "},\n";
  }
  o << "};\n\n";
  WriteStroke(o, "Script", script);
  WriteStroke(o, "Complex", complex);
  o << "}  // namespace platform::fonts\n";

  std::string tmp = std::string(argv[4]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    out << o.str();
    if (!out) Fail("cannot write " + tmp);
  }
  if (std::rename(tmp.c_str(), argv[4]) != 0) Fail(std::string("cannot write ") + argv[4]);
  return 0;
}
