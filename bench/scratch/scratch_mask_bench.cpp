#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/scratch/scratch_mask.h"

namespace {

constexpr int kCoverSide = 1024;
constexpr float kBrushRadius = 60;
constexpr float kPointerStep = 40;  // pixels per frame: a child rubbing briskly

// Back and forth across the cover, one brush height lower at each edge, like a child rubbing.
class Pointer {
 public:
  engine::Vec2 Next() {
    position.x += direction * kPointerStep;
    if (position.x < 0 || position.x > kCoverSide) {
      direction = -direction;
      position.y += kBrushRadius;
      if (position.y > kCoverSide) position.y = 0;
    }
    return position;
  }

 private:
  engine::Vec2 position{0, 0};
  float direction = 1;
};

scratch::ScratchMask MakeMask() {
  std::vector<uint8_t> cover(static_cast<size_t>(kCoverSide) * kCoverSide * 4, 160);
  return *scratch::ScratchMask::Create(kCoverSide, kCoverSide, cover, {.brushRadius = kBrushRadius});
}

// One frame of rubbing: stamp the pointer's move (the cover's pixels follow inside the
// stamps) and take the rectangle the renderer would upload.
void RubOneFrame(scratch::ScratchMask& mask, Pointer& pointer, engine::Vec2& last) {
  engine::Vec2 next = pointer.Next();
  mask.Stroke(last, next);
  last = next;
  std::optional<scratch::PixelRect> dirty = mask.TakeDirtyRect();
  benchmark::DoNotOptimize(dirty);
  benchmark::DoNotOptimize(mask.Rgba().data());
}

void BM_RubFreshCover(benchmark::State& state) {
  auto mask = MakeMask();
  Pointer pointer;
  engine::Vec2 last{0, 0};
  for (auto _ : state) {
    RubOneFrame(mask, pointer, last);
    // Stay on a cover that still has grey to rub, as the game does until three quarters are gone.
    if (mask.Progress() > 0.75f) {
      state.PauseTiming();
      mask = MakeMask();
      state.ResumeTiming();
    }
  }
  state.SetLabel("1024 x 1024 cover, 60 px brush, 40 px per frame");
}
BENCHMARK(BM_RubFreshCover)->Unit(benchmark::kMicrosecond);

// The pointer going over ground already rubbed: no pixel changes, the stamps still cost.
void BM_RubRubbedCover(benchmark::State& state) {
  auto mask = MakeMask();
  mask.FillAll();
  mask.TakeDirtyRect();
  Pointer pointer;
  engine::Vec2 last{0, 0};
  for (auto _ : state) RubOneFrame(mask, pointer, last);
}
BENCHMARK(BM_RubRubbedCover)->Unit(benchmark::kMicrosecond);

void BM_FillAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto mask = MakeMask();
    state.ResumeTiming();
    mask.FillAll();
    benchmark::DoNotOptimize(mask.TakeDirtyRect());
  }
}
BENCHMARK(BM_FillAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
