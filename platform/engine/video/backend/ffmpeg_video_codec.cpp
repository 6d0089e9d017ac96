// The video codec module: every FFmpeg call of the program lives here, behind the C entry
// table of video_codec_api.h, so FFmpeg is mapped only while a clip is open.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/video/backend/video_codec_api.h"

namespace {

// Keeps a corrupt header from asking for gigabytes per frame.
constexpr int kMaxSide = 8192;

std::atomic<PimboVideoLog> logSink{nullptr};

void Log(int level, const std::string& line) {
  if (PimboVideoLog sink = logSink.load()) sink(level, line.c_str());
}

std::string AvErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// FFmpeg's own warnings and errors go to the log as debug lines instead of standard error.
void ForwardAvLog(void* context, int level, const char* format, va_list args) {
  if (level > AV_LOG_WARNING) return;
  char line[1024];
  // FFmpeg prefixes a line only when the previous one ended; the decoder thread logs too.
  thread_local int printPrefix = 1;
  av_log_format_line2(context, level, format, args, line, sizeof line, &printPrefix);
  std::string_view text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (!text.empty()) Log(kPimboVideoLogDebug, "FFmpeg: " + std::string(text));
}

// FFmpeg's network protocols stay off, so a content path can never make the game wait on the network.
int OpenLocalFile(AVFormatContext** format, const std::string& path) {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  const int result = avformat_open_input(format, path.c_str(), nullptr, &options);
  av_dict_free(&options);
  return result;
}

struct Clip {
  std::string path;
  AVFormatContext* format = nullptr;
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  PimboVideoInfo info{};
  int stream = -1;
  double timeBase = 0.0;
  std::int64_t startTime = 0;
  double frameDuration = 0.0;
  double lastTime = -1.0;
  bool draining = false;

  Clip() = default;
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  ~Clip() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
  }

  bool Fail(const std::string& reason) const {
    Log(kPimboVideoLogError, "Video: cannot play '" + path + "': " + reason);
    return false;
  }

  bool Open() {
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
    // The caller already decodes off the main thread; FFmpeg's own threads would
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
  bool DecodeNext(std::uint8_t* rgba, double& time) {
    while (true) {
      const int received = avcodec_receive_frame(context, frame);
      if (received == 0) return Convert(rgba, time);
      if (received == AVERROR_EOF) return false;
      if (received != AVERROR(EAGAIN)) {
        Log(kPimboVideoLogError, "Video: decoding '" + path + "' stopped: " + AvErrorText(received));
        return false;
      }
      if (draining) return false;
      Feed();
    }
  }

  void Feed() {
    const int read = av_read_frame(format, packet);
    if (read < 0) {
      if (read != AVERROR_EOF)
        Log(kPimboVideoLogWarning, "Video: '" + path + "' ends early: " + AvErrorText(read));
      draining = true;
      avcodec_send_packet(context, nullptr);
      return;
    }
    if (packet->stream_index == stream) {
      // A damaged packet is skipped; the pictures around it may still decode.
      if (int error = avcodec_send_packet(context, packet); error < 0) {
        Log(kPimboVideoLogDebug, "Video: skipping a damaged packet in '" + path + "': " + AvErrorText(error));
      }
    }
    av_packet_unref(packet);
  }

  bool Convert(std::uint8_t* rgba, double& time) {
    const std::int64_t stamp = frame->best_effort_timestamp;
    double shown = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp - startTime) * timeBase
                                           : lastTime + frameDuration;
    // Presentation times only move forward, so the player never has to look back.
    shown = std::max({shown, lastTime, 0.0});
    lastTime = shown;

    scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                  static_cast<AVPixelFormat>(frame->format), info.width, info.height,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) {
      av_frame_unref(frame);
      Log(kPimboVideoLogError, "Video: cannot convert the pictures of '" + path + "'");
      return false;
    }
    time = shown;
    std::uint8_t* const planes[4] = {rgba, nullptr, nullptr, nullptr};
    const int strides[4] = {info.width * 4, 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    av_frame_unref(frame);
    return true;
  }
};

// A clip's sound track, decoded from a reading of the file of its own, so the pictures'
// decoding goes on untouched.
struct SoundTrack {
  std::string path;
  AVFormatContext* format = nullptr;
  AVCodecContext* context = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> converted;

  SoundTrack() = default;
  SoundTrack(const SoundTrack&) = delete;
  SoundTrack& operator=(const SoundTrack&) = delete;

  ~SoundTrack() {
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
  }

  bool Fail(const std::string& reason) const {
    Log(kPimboVideoLogWarning, "Video: the sound of '" + path + "' cannot be played: " + reason);
    return false;
  }

  /// False when there is no sound to play; a file without a sound track says nothing.
  bool Open() {
    if (int error = OpenLocalFile(&format, path); error < 0) return Fail(AvErrorText(error));
    if (int error = avformat_find_stream_info(format, nullptr); error < 0) return Fail(AvErrorText(error));
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream == AVERROR_STREAM_NOT_FOUND) return false;
    if (stream < 0 || decoder == nullptr) return Fail("no decoder for its sound track");
    context = avcodec_alloc_context3(decoder);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (context == nullptr || packet == nullptr || frame == nullptr) return Fail("out of memory");
    if (int error = avcodec_parameters_to_context(context, format->streams[stream]->codecpar); error < 0)
      return Fail(AvErrorText(error));
    context->thread_count = 1;
    if (int error = avcodec_open2(context, decoder, nullptr); error < 0) return Fail(AvErrorText(error));
    if (context->sample_rate <= 0 || context->ch_layout.nb_channels <= 0) return Fail("no sample rate");
    AVChannelLayout output{};
    av_channel_layout_default(&output, channels);
    const int made = swr_alloc_set_opts2(&resampler, &output, AV_SAMPLE_FMT_S16, rate, &context->ch_layout,
                                         context->sample_fmt, context->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&output);
    if (made < 0) return Fail(AvErrorText(made));
    if (int error = swr_init(resampler); error < 0) return Fail(AvErrorText(error));
    return true;
  }

  /// Hands every decoded frame to sink, up to maxFrames in all.
  void Decode(long long maxFrames, PimboSoundSink sink, void* sinkContext) {
    long long left = maxFrames;
    bool draining = false;
    while (left > 0) {
      const int received = avcodec_receive_frame(context, frame);
      if (received == 0) {
        left -= Convert(frame->extended_data, frame->nb_samples, left, sink, sinkContext);
        av_frame_unref(frame);
        continue;
      }
      if (received != AVERROR(EAGAIN)) break;  // the end, or a fault that ends the track early
      if (draining) break;
      draining = !Feed();
    }
    // What the resampler still holds.
    if (left > 0) Convert(nullptr, 0, left, sink, sinkContext);
  }

  /// False once the file has no more packets (the decoder is then told to drain).
  bool Feed() {
    while (true) {
      const int read = av_read_frame(format, packet);
      if (read < 0) {
        if (read != AVERROR_EOF)
          Log(kPimboVideoLogWarning, "Video: the sound of '" + path + "' ends early: " + AvErrorText(read));
        avcodec_send_packet(context, nullptr);
        return false;
      }
      const bool ours = packet->stream_index == stream;
      // A damaged packet is skipped: a moment of silence, not the end of the sound.
      if (ours) avcodec_send_packet(context, packet);
      av_packet_unref(packet);
      if (ours) return true;
    }
  }

  long long Convert(std::uint8_t** input, int inputFrames, long long left, PimboSoundSink sink,
                    void* sinkContext) {
    const int room = swr_get_out_samples(resampler, inputFrames);
    if (room <= 0) return 0;
    converted.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
    std::uint8_t* output = reinterpret_cast<std::uint8_t*>(converted.data());
    const int made =
        swr_convert(resampler, &output, room, const_cast<const std::uint8_t**>(input), inputFrames);
    if (made <= 0) return 0;
    const int kept = static_cast<int>(std::min<long long>(made, left));
    sink(sinkContext, converted.data(), kept);
    return kept;
  }
};

int DecodeSound(const char* path, int rate, int channels, long long maxFrames, PimboSoundSink sink,
                void* context) {
  if (rate <= 0 || channels <= 0 || channels > 2 || maxFrames <= 0 || sink == nullptr) return 0;
  SoundTrack track;
  track.path = path;
  track.rate = rate;
  track.channels = channels;
  if (!track.Open()) return 0;
  track.Decode(maxFrames, sink, context);
  return 1;
}

void SetLog(PimboVideoLog log) {
  logSink = log;
  av_log_set_callback(ForwardAvLog);
}

void* OpenClip(const char* path, PimboVideoInfo* info) {
  auto* clip = new Clip;
  clip->path = path;
  if (!clip->Open()) {
    delete clip;
    return nullptr;
  }
  *info = clip->info;
  return clip;
}

int DecodeNext(void* clip, unsigned char* rgba, double* time) {
  return static_cast<Clip*>(clip)->DecodeNext(rgba, *time) ? 1 : 0;
}

void CloseClip(void* clip) {
  delete static_cast<Clip*>(clip);
}

void Shutdown() {
  av_log_set_callback(av_log_default_callback);
  logSink = nullptr;
}

const PimboVideoCodecApi kApi{
    kPimboVideoCodecVersion, SetLog, OpenClip, DecodeNext, CloseClip, Shutdown, DecodeSound};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PimboVideoCodecApi* PimboVideoCodecEntry() {
  return &kApi;
}
