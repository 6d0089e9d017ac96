#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/video/video_decoder.h"

namespace engine {

/// Plays a clip on the caller's clock: Update(dt) moves the playback time and shows the
/// last frame whose presentation time has come, dropping any that were passed over.
/// Which frame is shown depends only on the time given, never on how fast the decoder
/// thread runs: Update waits for the frame it needs, up to kFrameWait, and only if the
/// decoder is slower than that does the picture lag (it catches up on a later Update).
/// Main thread only.
class VideoPlayback {
 public:
  static constexpr std::chrono::milliseconds kFrameWait{500};
  static constexpr std::chrono::milliseconds kPrepareWait{2000};

  /// A clip opened, its first picture decoded, for a playback to take.
  struct OpenedClip {
    std::unique_ptr<VideoDecoder> decoder;
    VideoFrame first;
    VideoDecoder::NextResult result = VideoDecoder::NextResult::Ended;
  };

  VideoPlayback() = default;
  ~VideoPlayback();
  VideoPlayback(const VideoPlayback&) = delete;
  VideoPlayback& operator=(const VideoPlayback&) = delete;

  /// Opens the clip and decodes its first frame, which is shown until playback moves on.
  /// False, with an error line, when the file cannot be opened or holds no picture.
  bool Prepare(const std::string& path);
  /// Opens the clip on a worker thread instead, so the caller's frames go on meanwhile: the
  /// first Update after the first frame is decoded takes the clip, and a Play asked for
  /// before then starts from that frame, at time 0.
  void BeginPrepare(const std::string& path);
  /// Waits for a preparation begun in the background; true once the clip is prepared.
  bool FinishPrepare();
  /// A clip's first picture, read ahead of its playback.
  struct Still {
    VideoInfo info;
    VideoFrame first;
  };
  /// Opens the clip, decodes its first picture and closes it again, from any thread (an ad's
  /// trailer, as the ad loads): nothing of the decoder stays meanwhile. Empty, with an error
  /// line, when the clip cannot be played.
  static std::optional<Still> ReadStill(const std::string& path);
  /// As BeginPrepare, showing the still (at time 0) until the clip is open.
  void BeginPrepare(const std::string& path, Still still);
  bool IsPreparing() const { return opening.valid(); }
  bool IsPrepared() const { return decoder != nullptr; }
  /// Closes the clip and frees its frames; Prepare opens it again.
  void Unload();

  /// Starts or goes on playing; after the end it starts again from the beginning.
  void Play();
  void Pause();
  /// Back to the start, showing the first frame again.
  void Stop();
  bool IsPlaying() const { return playing; }

  /// Advances playback by dt seconds; raises OnEnd once when it passes the clip's end.
  void Update(double dt);

  /// Seconds since the start of the clip.
  double Time() const { return time; }
  const VideoInfo& Info() const { return info; }
  /// The shown frame, Info().width * Info().height RGBA pixels; empty until prepared.
  const std::vector<std::uint8_t>& Pixels() const { return shown.pixels; }
  /// Changes whenever Pixels changes, so the picture is uploaded only when it is new.
  std::uint64_t FrameSerial() const { return frameSerial; }

  /// Raised from Update when playback passes the end. The listener may play, stop,
  /// prepare or even destroy this playback.
  std::function<void()> OnEnd;

 private:
  static OpenedClip Open(const std::string& path);
  bool Adopt(OpenedClip opened);
  bool Rewind();
  void ShowFrameDue();

  std::string path;
  std::future<OpenedClip> opening;
  std::unique_ptr<VideoDecoder> decoder;
  VideoInfo info;
  VideoFrame shown;
  std::uint64_t frameSerial = 0;
  double time = 0.0;
  bool playing = false;
  bool streamEnded = false;
  bool endRaised = false;
  bool lagReported = false;
};

}  // namespace engine
