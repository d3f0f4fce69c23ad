// The cost of the machine's polls and of turning the picture into what is presented.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "shell/cursors.h"
#include "shell/mouse.h"

namespace {

// A script that never runs out: one long wait.
void StartIdle() {
  platform::StartHeadless(platform::Script{}.Wait(~0u >> 1));
}

// A paced poll through the program's own pointer query (interrupt 33h, service 3).
void BM_PacedPoll(benchmark::State& state) {
  StartIdle();
  Integer b, x, y;
  for (auto _ : state) {
    ZjistiKurzor(b, x, y);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_PacedPoll);

// The solver's cancel test: KeyPressed under FastPolling.
void BM_FastPollKeyPressed(benchmark::State& state) {
  StartIdle();
  platform::FastPolling fast;
  for (auto _ : state) benchmark::DoNotOptimize(KeyPressed());
}
BENCHMARK(BM_FastPollKeyPressed);

// One step taken per poll: a script of pointer motion.
void BM_ScriptedMotion(benchmark::State& state) {
  platform::Script script;
  for (int i = 0; i < 100000; ++i) script.MoveBy(i % 7 - 3, i % 5 - 2);
  script.Wait(~0u >> 1);
  platform::StartHeadless(std::move(script));
  for (auto _ : state) platform::PollPoint();
}
BENCHMARK(BM_ScriptedMotion)->Iterations(100000);

// Compose the pointer onto a copy of the picture and apply the palette.
void BM_PresentRgb(benchmark::State& state) {
  StartIdle();
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  NastavKurzor(300, 200);
  ZobrazKurzor();
  for (auto _ : state) benchmark::DoNotOptimize(platform::PresentedRgb(state.range(0) != 0));
  state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
}
BENCHMARK(BM_PresentRgb)->Arg(0)->Arg(1);

void BM_ComposePointer(benchmark::State& state) {
  StartIdle();
  DefGrafKurzor(0, 0, CursorMySipka[0]);
  ZobrazKurzor();
  std::vector<std::uint8_t> picture(platform::Framebuffer(),
                                    platform::Framebuffer() + kScreenW * kScreenH);
  for (auto _ : state) {
    platform::ComposePointer(picture.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposePointer);

}  // namespace

BENCHMARK_MAIN();
