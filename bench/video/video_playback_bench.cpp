// How fast a clip plays through when nothing waits for the clock: decoding on the worker
// thread, conversion to RGBA and the hand-over to the main thread, per frame shown. The
// intro plays in real time on a machine that reaches well over 30 frames a second here.
// Timed on the wall clock: most of the work is on the worker thread. The peer decodes and
// converts the same clip with FFmpeg directly on one thread, the floor for this work.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/video/video_playback.h"

namespace {

void PlayThrough(benchmark::State& state, const std::string& file) {
  const std::string path = std::string(PIMBO_BENCH_CLIPS) + "/" + file;
  engine::EngineContext engine;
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

// Every picture of the clip decoded and converted to RGBA; returns how many there were.
std::int64_t DecodeDirectly(const std::string& path) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return 0;
  avformat_find_stream_info(format, nullptr);
  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
  avcodec_open2(context, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* scaler = nullptr;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(context->width) * context->height * 4);
  std::int64_t frames = 0;
  const auto drain = [&] {
    while (avcodec_receive_frame(context, frame) == 0) {
      scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                    static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
      const int strides[4] = {frame->width * 4, 0, 0, 0};
      sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
      ++frames;
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == stream) avcodec_send_packet(context, packet);
    av_packet_unref(packet);
    drain();
  }
  avcodec_send_packet(context, nullptr);
  drain();
  sws_freeContext(scaler);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  avformat_close_input(&format);
  return frames;
}

void DecodeDirectlyPeer(benchmark::State& state, const std::string& file) {
  const std::string path = std::string(PIMBO_BENCH_CLIPS) + "/" + file;
  std::int64_t frames = 0;
  for (auto _ : state) frames += DecodeDirectly(path);
  if (frames == 0) state.SkipWithError(("cannot open " + path).c_str());
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(PlayThrough, 720p, std::string("testsrc_1280x720.mp4"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(DecodeDirectlyPeer, 720p, std::string("testsrc_1280x720.mp4"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PlayThrough, 1080p, std::string("testsrc_1920x1080.mp4"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(DecodeDirectlyPeer, 1080p, std::string("testsrc_1920x1080.mp4"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
