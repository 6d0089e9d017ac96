// How fast a clip plays through when nothing waits for the clock: decoding on the worker
// thread, conversion to RGBA and the hand-over to the main thread, per frame shown. The
// intro plays in real time on a machine that reaches well over 30 frames a second here.
// Timed on the wall clock: most of the work is on the worker thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/engine/video/video_playback.h"

namespace {

void PlayThrough(benchmark::State& state, const std::string& file) {
  const std::string path = std::string(PIMBO_BENCH_CLIPS) + "/" + file;
  engine::VideoPlayback playback;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (!playback.Prepare(path)) {
      state.SkipWithError(("cannot open " + path).c_str());
      return;
    }
    playback.Play();
    std::uint64_t lastSerial = playback.FrameSerial();
    // One step per frame of the 30 fps clip, so every frame is decoded, converted and shown.
    while (playback.IsPlaying()) {
      playback.Update(1.0 / 30);
      benchmark::DoNotOptimize(playback.Pixels().data());
      frames += playback.FrameSerial() != lastSerial ? 1 : 0;
      lastSerial = playback.FrameSerial();
    }
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(PlayThrough, 720p, std::string("testsrc_1280x720.mp4"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlayThrough, 1080p, std::string("testsrc_1920x1080.mp4"))->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
