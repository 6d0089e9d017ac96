#include "platform/engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/audio/audio_device.h"
#include "platform/engine/core/log.h"
#include "platform/engine/video/av_support.h"

namespace engine {

struct AudioClip::Data {
  Mix_Chunk* chunk = nullptr;
  double duration = 0.0;

  Data(Mix_Chunk* chunk, double duration) : chunk(chunk), duration(duration) {}
  ~Data() {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;
};

namespace {

// The chunk holds samples already converted to the output format.
double ChunkDuration(const Mix_Chunk& chunk) {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0.0;
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return static_cast<double>(chunk.alen / frameBytes) / frequency;
}

// Resampling from pitch times the output rate down to the output rate plays the samples
// pitch times faster. SDL converts in place, so the buffer is sized for the longer result.
Mix_Chunk* Resample(const Mix_Chunk& chunk, float pitch) {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return nullptr;
  SDL_AudioCVT convert;
  const int sourceRate = static_cast<int>(std::lround(frequency * static_cast<double>(pitch)));
  if (SDL_BuildAudioCVT(&convert, format, channels, sourceRate, format, channels, frequency) < 0)
    return nullptr;
  convert.len = static_cast<int>(chunk.alen);
  convert.buf = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(convert.len) * convert.len_mult));
  if (convert.buf == nullptr) return nullptr;
  SDL_memcpy(convert.buf, chunk.abuf, chunk.alen);
  if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
    SDL_free(convert.buf);
    return nullptr;
  }
  Mix_Chunk* pitched =
      Mix_QuickLoad_RAW(convert.buf, static_cast<Uint32>(convert.needed ? convert.len_cvt : convert.len));
  if (pitched == nullptr) {
    SDL_free(convert.buf);
    return nullptr;
  }
  pitched->allocated = 1;  // the chunk owns the buffer, so freeing the chunk frees it
  return pitched;
}

// Without an output there is nothing to convert to, so a silent clip only needs its length.
std::optional<double> ProbeDuration(const std::string& path, std::string& reason) {
  RouteAvLogToEngineLog();
  AVFormatContext* format = nullptr;
  if (int error = OpenLocalFile(&format, path); error < 0) {
    reason = AvErrorText(error);
    return std::nullopt;
  }
  std::optional<double> duration;
  const int stream = avformat_find_stream_info(format, nullptr) < 0
                         ? -1
                         : av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) {
    reason = "no audio in the file";
  } else if (const AVStream* audio = format->streams[stream]; audio->duration != AV_NOPTS_VALUE) {
    duration = static_cast<double>(audio->duration) * av_q2d(audio->time_base);
  } else if (format->duration != AV_NOPTS_VALUE) {
    duration = static_cast<double>(format->duration) / AV_TIME_BASE;
  } else {
    reason = "its length is unknown";
  }
  avformat_close_input(&format);
  return duration;
}

}  // namespace

AudioClip AudioClip::Load(const AudioDevice& device, const std::string& path) {
  AudioClip clip;
  clip.path = path;
  std::string reason;
  if (device.IsSilent()) {
    if (std::optional<double> duration = ProbeDuration(path, reason)) {
      clip.data = std::make_shared<const Data>(nullptr, *duration);
    }
  } else if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
    clip.data = std::make_shared<const Data>(chunk, ChunkDuration(*chunk));
  } else {
    reason = Mix_GetError();
  }
  if (!clip.IsValid()) Log::Error("Audio: cannot load clip '" + path + "': " + reason);
  return clip;
}

AudioClip AudioClip::Pitched(float pitch) const {
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  if (!data || pitch == 1.0f) return *this;
  AudioClip pitched;
  pitched.path = path;
  if (data->chunk == nullptr) {
    pitched.data = std::make_shared<const Data>(nullptr, data->duration / pitch);
  } else if (Mix_Chunk* chunk = Resample(*data->chunk, pitch)) {
    pitched.data = std::make_shared<const Data>(chunk, ChunkDuration(*chunk));
  } else {
    Log::Warning("Audio: cannot change the pitch of '" + path + "' (" + SDL_GetError() +
                 "); it plays as recorded");
    return *this;
  }
  return pitched;
}

double AudioClip::Duration() const {
  return data ? data->duration : 0.0;
}

Mix_Chunk* AudioClip::Chunk() const {
  return data ? data->chunk : nullptr;
}

}  // namespace engine
