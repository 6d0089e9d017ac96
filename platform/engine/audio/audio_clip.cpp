#include "platform/engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/engine/audio/audio_device.h"
#include "platform/engine/core/log.h"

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

std::uint32_t LittleEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// Without an output there is nothing to convert to, so a silent clip only needs its
// length: the data chunk's size over the byte rate in the format chunk.
std::optional<double> WavDuration(const std::string& path, std::string& reason) {
  std::ifstream file(path, std::ios::binary);
  unsigned char riff[12];
  if (!file.read(reinterpret_cast<char*>(riff), sizeof riff)) {
    reason = file.is_open() ? "too short for a WAV file" : "cannot open it";
    return std::nullopt;
  }
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    reason = "not a WAV file";
    return std::nullopt;
  }
  std::uint32_t byteRate = 0;
  unsigned char header[8];
  while (file.read(reinterpret_cast<char*>(header), sizeof header)) {
    const std::uint32_t size = LittleEndian(header + 4, 4);
    if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16) {
      unsigned char format[16];
      if (!file.read(reinterpret_cast<char*>(format), sizeof format)) break;
      byteRate = LittleEndian(format + 8, 4);
      file.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (byteRate == 0) break;
      return static_cast<double>(size) / byteRate;
    } else {
      file.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
    }
  }
  reason = byteRate == 0 ? "no usable format chunk" : "no data chunk";
  return std::nullopt;
}
}  // namespace

AudioClip AudioClip::Load(const AudioDevice& device, const std::string& path) {
  AudioClip clip;
  clip.path = path;
  std::string reason;
  if (device.IsSilent()) {
    if (std::optional<double> duration = WavDuration(path, reason)) {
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
