#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_clip.h"

namespace engine {

class AudioChannel;

/// A clip's sound track, heard in step with its picture. The track is decoded whole (off
/// the main thread when asked) and played on an audio channel of the program's device,
/// which Follow keeps playing, paused or started over as the picture is, frame by frame.
/// A clip without a sound track plays no channel at all. Main thread only.
class VideoSound {
 public:
  /// The mixer's own format, so nothing needs converting on the main thread.
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  /// A longer track is cut here: it is held in memory whole (about 10 MiB a minute).
  static constexpr int kMaxSeconds = 120;

  struct Samples {
    std::vector<std::int16_t> interleaved;  ///< kChannels samples a frame, at kRate
    std::size_t Frames() const { return interleaved.size() / kChannels; }
  };
  /// The clip's sound track; empty when it has none, or when it cannot be decoded (then with
  /// a line saying why). Any thread.
  static std::optional<Samples> Decode(const std::string& path);

  VideoSound();
  ~VideoSound();
  VideoSound(const VideoSound&) = delete;
  VideoSound& operator=(const VideoSound&) = delete;

  /// Reads path's track for a channel named channelName: at once, or on a worker thread
  /// when inBackground (the first Follow that needs it then waits for it).
  void Load(const std::string& path, std::string channelName, bool inBackground);
  /// Stops the sound and lets the track go.
  void Unload();

  /// The picture is playing or not, `pictureTime` seconds into the clip: the sound starts,
  /// pauses, goes on, or (when the picture went back) starts over to match.
  void Follow(bool playing, double pictureTime);
  /// The picture has ended: so has the sound, until the picture starts over.
  void End();

  bool HasSound() const { return clip.IsValid(); }
  /// The channel playing the track; null without one.
  const AudioChannel* Channel() const { return channel.get(); }

 private:
  void Adopt(std::optional<Samples> samples);

  std::string name;
  std::future<std::optional<Samples>> decoding;
  AudioClip clip;
  std::unique_ptr<AudioChannel> channel;
  double followedTime = 0.0;
  bool started = false;
};

}  // namespace engine
