// The graphics device's primitives at the sizes the screens use them.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/graph.h"

namespace {

// Times drawing calls of the graphics device one at a time. Each benchmark resets the device and
// sets its style and colour before the loop, so that the loop holds little but the drawing itself.
// The device is shared state that the calls change in place, so a benchmark must not lean on what
// an earlier one left there.
void BM_BarFullScreen(benchmark::State& state) {
  platform::ResetDevice();
  Word c = 0;
  for (auto _ : state) {
    SetFillStyle(SolidFill, ++c & 15);
    Bar(0, 0, kScreenW - 1, kScreenH - 1);
  }
  benchmark::DoNotOptimize(platform::Framebuffer());
}
BENCHMARK(BM_BarFullScreen);

void BM_Line(benchmark::State& state) {
  platform::ResetDevice();
  // The benchmark's argument is the line thickness, so one body times both widths.
  SetLineStyle(SolidLn, 0, Word(state.range(0)));
  SetColor(14);
  for (auto _ : state) Line(10, 20, 630, 470);
  benchmark::DoNotOptimize(platform::Framebuffer());
}
BENCHMARK(BM_Line)->Arg(NormWidth)->Arg(ThickWidth);

void BM_OutTextXYStroked(benchmark::State& state) {
  platform::ResetDevice();
  SetTextStyle(ComplexFont, HorizDir, Word(state.range(0)));
  SetTextJustify(CenterText, CenterText);
  SetColor(14);
  for (auto _ : state) OutTextXY(320, 200, "Opravdu chcete skoncit?");
  benchmark::DoNotOptimize(platform::Framebuffer());
}
BENCHMARK(BM_OutTextXYStroked)->Arg(1)->Arg(2)->Arg(10);

void BM_OutTextXYBitmap(benchmark::State& state) {
  platform::ResetDevice();
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetTextJustify(CenterText, CenterText);
  for (auto _ : state) OutTextXY(280, 63, "15");
  benchmark::DoNotOptimize(platform::Framebuffer());
}
BENCHMARK(BM_OutTextXYBitmap);

// The rounded frame of the save dialog, drawn and filled twice as the dialogs do.
void BM_DialogFrame(benchmark::State& state) {
  platform::ResetDevice();
  const int x1 = 56, y1 = 156, x2 = 584, y2 = 324, r = 84;
  // The arcs meet the lines only while r is half the height: (324 - 156) / 2 = 84, which puts both
  // centres at y = 240. A gap would let the fill leak out.
  auto outline = [&](Word c) {
    SetColor(c);
    Arc(x1 + r, y1 + r, 90, 270, r);
    Arc(x2 - r, y1 + r, 270, 90, r);
    Line(x1 + r, y1, x2 - r, y1);
    Line(x1 + r, y2, x2 - r, y2);
  };
  SetLineStyle(SolidLn, 0, ThickWidth);
  for (auto _ : state) {
    outline(9);
    SetFillStyle(SolidFill, 9);
    FloodFill(x1 + r, y1 + r, 9);
    // The inside is now colour 9, so 9 can no longer bound a fill; the outline turns 0 to hold the
    // second one.
    outline(0);
    SetFillStyle(SolidFill, 1);
    FloodFill(x1 + r, y1 + r, 0);
    outline(9);
  }
  benchmark::DoNotOptimize(platform::Framebuffer());
}
BENCHMARK(BM_DialogFrame);

void BM_FloodFillDialog(benchmark::State& state) {
  platform::ResetDevice();
  SetColor(9);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Rectangle(56, 156, 584, 324);
  Word c = 1;
  for (auto _ : state) {
    // The colour must change each pass and never be the border's 9; the fills go 2, 1, 2.
    c = c == 1 ? 2 : 1;
    SetFillStyle(SolidFill, c);
    FloodFill(320, 240, 9);
  }
  benchmark::DoNotOptimize(platform::Framebuffer());
}
BENCHMARK(BM_FloodFillDialog);

// Saving and restoring the end-of-game dialog's rectangle, and the title star's small copy.
void BM_GetPutImage(benchmark::State& state) {
  platform::ResetDevice();
  const int w = int(state.range(0)), h = int(state.range(1));
  // Corners are inclusive, hence w - 1: width 631 from x = 5 ends at 635.
  std::vector<unsigned char> buf(ImageSize(0, 0, Integer(w - 1), Integer(h - 1)));
  for (auto _ : state) {
    GetImage(5, 180, Integer(5 + w - 1), Integer(180 + h - 1), buf.data());
    PutImage(5, 180, buf.data(), CopyPut);
  }
  benchmark::DoNotOptimize(buf.data());
}
BENCHMARK(BM_GetPutImage)->Args({631, 121})->Args({29, 30});

}  // namespace

BENCHMARK_MAIN();
