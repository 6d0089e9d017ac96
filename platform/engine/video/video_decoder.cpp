#include "platform/engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/video/av_support.h"

namespace engine {
namespace {

// Keeps a corrupt header from asking for gigabytes per frame.
constexpr int kMaxSide = 8192;

}  // namespace

struct VideoDecoder::Codec {
  std::string path;
  AVFormatContext* format = nullptr;
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  double timeBase = 0.0;
  std::int64_t startTime = 0;
  double frameDuration = 0.0;
  double lastTime = -1.0;
  bool draining = false;

  Codec() = default;
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;

  ~Codec() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
  }

  bool Fail(const std::string& reason) const {
    Log::Error("Video: cannot play '" + path + "': " + reason);
    return false;
  }

  bool Open(VideoInfo& info) {
    if (int error = OpenLocalFile(&format, path); error < 0) {
      return Fail(AvErrorText(error));
    }
    if (int error = avformat_find_stream_info(format, nullptr); error < 0) return Fail(AvErrorText(error));
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || decoder == nullptr) return Fail("no video in the file");
    AVStream* video = format->streams[stream];
    context = avcodec_alloc_context3(decoder);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (context == nullptr || packet == nullptr || frame == nullptr) return Fail("out of memory");
    if (int error = avcodec_parameters_to_context(context, video->codecpar); error < 0) {
      return Fail(AvErrorText(error));
    }
    // The worker already keeps decoding off the main thread; FFmpeg's own threads would
    // hold more pictures in memory, and slice threads made playback slower, not faster.
    context->thread_count = 1;
    if (int error = avcodec_open2(context, decoder, nullptr); error < 0) return Fail(AvErrorText(error));
    if (context->width <= 0 || context->height <= 0 || context->width > kMaxSide ||
        context->height > kMaxSide) {
      return Fail("unusable picture size " + std::to_string(context->width) + "x" +
                  std::to_string(context->height));
    }

    timeBase = av_q2d(video->time_base);
    startTime = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
    info.width = context->width;
    info.height = context->height;
    const AVRational rate = av_guess_frame_rate(format, video, nullptr);
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    frameDuration = info.frameRate > 0.0 ? 1.0 / info.frameRate : 0.0;
    if (video->duration != AV_NOPTS_VALUE) {
      info.duration = static_cast<double>(video->duration) * timeBase;
    } else if (format->duration != AV_NOPTS_VALUE) {
      info.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    }
    return true;
  }

  /// False once there is nothing more to show.
  bool DecodeNext(VideoFrame& out, const VideoInfo& info) {
    while (true) {
      const int received = avcodec_receive_frame(context, frame);
      if (received == 0) return Convert(out, info);
      if (received == AVERROR_EOF) return false;
      if (received != AVERROR(EAGAIN)) {
        Log::Error("Video: decoding '" + path + "' stopped: " + AvErrorText(received));
        return false;
      }
      if (draining) return false;
      Feed();
    }
  }

  void Feed() {
    const int read = av_read_frame(format, packet);
    if (read < 0) {
      if (read != AVERROR_EOF) Log::Warning("Video: '" + path + "' ends early: " + AvErrorText(read));
      draining = true;
      avcodec_send_packet(context, nullptr);
      return;
    }
    if (packet->stream_index == stream) {
      // A damaged packet is skipped; the pictures around it may still decode.
      if (int error = avcodec_send_packet(context, packet); error < 0) {
        Log::Debug("Video: skipping a damaged packet in '" + path + "': " + AvErrorText(error));
      }
    }
    av_packet_unref(packet);
  }

  bool Convert(VideoFrame& out, const VideoInfo& info) {
    const std::int64_t stamp = frame->best_effort_timestamp;
    double time = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp - startTime) * timeBase
                                          : lastTime + frameDuration;
    // Presentation times only move forward, so the player never has to look back.
    time = std::max({time, lastTime, 0.0});
    lastTime = time;

    scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                  static_cast<AVPixelFormat>(frame->format), info.width, info.height,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) {
      av_frame_unref(frame);
      Log::Error("Video: cannot convert the pictures of '" + path + "'");
      return false;
    }
    out.time = time;
    out.pixels.resize(static_cast<std::size_t>(info.width) * info.height * 4);
    std::uint8_t* const planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {info.width * 4, 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    av_frame_unref(frame);
    return true;
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Codec> codec, VideoInfo info)
    : codec(std::move(codec)), info(info), worker([this] { Run(); }) {}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path) {
  RouteAvLogToEngineLog();
  auto codec = std::make_unique<Codec>();
  codec->path = path;
  VideoInfo info;
  if (!codec->Open(info)) return nullptr;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(codec), info));
}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  worker.join();
}

VideoDecoder::NextResult VideoDecoder::Next(VideoFrame& frame, std::chrono::milliseconds maxWait) {
  std::unique_lock lock(mutex);
  if (!changed.wait_for(lock, maxWait, [this] { return !queue.empty() || finished; }))
    return NextResult::TimedOut;
  if (queue.empty()) return NextResult::Ended;
  frame = std::move(queue.front());
  queue.pop_front();
  lock.unlock();
  changed.notify_all();
  return NextResult::Frame;
}

void VideoDecoder::Recycle(VideoFrame&& frame) {
  if (frame.pixels.empty()) return;
  std::lock_guard lock(mutex);
  if (spareBuffers.size() < kQueueCapacity) spareBuffers.push_back(std::move(frame.pixels));
}

void VideoDecoder::Run() {
  while (true) {
    VideoFrame frame;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [this] { return stopping || queue.size() < kQueueCapacity; });
      if (stopping) return;
      if (!spareBuffers.empty()) {
        frame.pixels = std::move(spareBuffers.back());
        spareBuffers.pop_back();
      }
    }
    const bool decoded = codec->DecodeNext(frame, info);
    {
      std::lock_guard lock(mutex);
      if (decoded) {
        queue.push_back(std::move(frame));
      } else {
        finished = true;
      }
    }
    changed.notify_all();
    if (!decoded) return;
  }
}

}  // namespace engine
