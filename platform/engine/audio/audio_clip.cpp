/*
 * Creates sounds from files, from raw samples or by resampling, and holds each with its length in
 * a shared Data. On a silent device the sound pointer stays null and only the duration is kept, so
 * timing still works without an output. A failed load or conversion leaves data empty, which is
 * what IsValid tests, and the reason is logged.
 */
#include "platform/engine/audio/audio_clip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/engine/audio/audio_device.h"
#include "platform/engine/audio/backend/mixer_output.h"
#include "platform/engine/core/log.h"

namespace engine {

// Owns the mixer sound and frees it when the last clip sharing it goes away; copying is disabled
// so that no sound is freed twice. A null sound with a duration is a silent clip.
struct AudioClip::Data {
  MixerSound* sound = nullptr;
  double duration = 0.0;

  Data(MixerSound* sound, double duration) : sound(sound), duration(duration) {}
  ~Data() {
    if (sound != nullptr) MixerOutput::Free(sound);
  }
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;
};

namespace {

// Starts at the highest byte, so 0x10 0x27 0 0 gives 0x2710, which is 10000. A count above 4 would
// lose the top bytes.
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
  // Walks the chunks in file order. The contents of the data chunk are not read, only its size:
  // 176400 bytes at 88200 per second make 2 seconds.
  while (file.read(reinterpret_cast<char*>(header), sizeof header)) {
    const std::uint32_t size = LittleEndian(header + 4, 4);
    if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16) {
      unsigned char format[16];
      if (!file.read(reinterpret_cast<char*>(format), sizeof format)) break;
      byteRate = LittleEndian(format + 8, 4);
      // Sixteen bytes are already read, so this skips the rest and the padding: 2 more for a size
      // of 18.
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
  } else if (MixerSound* sound = MixerOutput::Load(path, reason)) {
    clip.data = std::make_shared<const Data>(sound, MixerOutput::Duration(*sound));
  }
  if (!clip.IsValid()) Log::Error("Audio: cannot load clip '" + path + "': " + reason);
  return clip;
}

AudioClip AudioClip::FromSamples(const AudioDevice& device, const std::int16_t* samples, std::size_t frames,
                                 int rate, int channels, const std::string& name) {
  AudioClip clip;
  clip.path = name;
  std::string reason = "no samples";
  if (frames == 0 || rate <= 0 || channels <= 0) {
    // Nothing to make a clip of.
  } else if (device.IsSilent()) {
    // A frame covers all channels, so 22050 frames at 44100 Hz last 0.5 seconds, mono or stereo.
    clip.data = std::make_shared<const Data>(nullptr, static_cast<double>(frames) / rate);
  } else if (MixerSound* sound = MixerOutput::FromSamples(samples, frames, rate, channels, reason)) {
    clip.data = std::make_shared<const Data>(sound, MixerOutput::Duration(*sound));
  }
  if (!clip.IsValid()) Log::Error("Audio: cannot make a clip of the sound of '" + name + "': " + reason);
  return clip;
}

AudioClip AudioClip::Pitched(float pitch) const {
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  if (!data || pitch == 1.0f) return *this;
  AudioClip pitched;
  pitched.path = path;
  std::string reason;
  // Goes by the sound, as no device is at hand: a silent clip of 3 seconds at pitch 2 becomes one
  // of 1.5.
  if (data->sound == nullptr) {
    pitched.data = std::make_shared<const Data>(nullptr, data->duration / pitch);
  } else if (MixerSound* sound = MixerOutput::Resample(*data->sound, pitch, reason)) {
    pitched.data = std::make_shared<const Data>(sound, MixerOutput::Duration(*sound));
  } else {
    Log::Warning("Audio: cannot change the pitch of '" + path + "' (" + reason + "); it plays as recorded");
    return *this;
  }
  return pitched;
}

double AudioClip::Duration() const {
  return data ? data->duration : 0.0;
}

// Null for both invalid and silent clips. The sound belongs to data, so a clip holding it must
// stay alive while it plays.
MixerSound* AudioClip::Sound() const {
  return data ? data->sound : nullptr;
}

}  // namespace engine
