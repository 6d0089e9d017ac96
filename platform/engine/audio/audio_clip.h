#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioDevice;
struct MixerSound;

/// A loaded sound (WAV or OGG). Copies share the same samples. A clip that could not
/// be loaded is invalid: it has no duration and plays silently.
class AudioClip {
 public:
  AudioClip() = default;

  /// Decodes the file for the device's output format; in silent mode only its length is read
  /// (from the header, so silent clips must be WAV files).
  /// A file that cannot be read logs an error and gives an invalid clip.
  static AudioClip Load(const AudioDevice& device, const std::string& path);
  /// A clip of decoded sound: `frames` frames of interleaved 16-bit samples at `rate` Hz in
  /// `channels` channels (1 or 2), converted for the device's output; in silent mode only its
  /// length is kept. `name` tells the clip in the log. Invalid, with an error line, when it
  /// cannot be converted.
  static AudioClip FromSamples(const AudioDevice& device, const std::int16_t* samples, std::size_t frames,
                               int rate, int channels, const std::string& name);

  /// This clip played faster (pitch above 1, higher and shorter) or slower, resampled for
  /// the output open at the time. Pitch is kept between kMinPitch and kMaxPitch.
  AudioClip Pitched(float pitch) const;

  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 10.0f;

  bool IsValid() const { return data != nullptr; }
  double Duration() const;
  const std::string& Path() const { return path; }

 private:
  friend class AudioChannel;

  struct Data;
  std::shared_ptr<const Data> data;
  std::string path;

  MixerSound* Sound() const;
};

}  // namespace engine
