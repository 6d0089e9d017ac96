#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/core/event.h"
#include "platform/engine/core/math.h"
#include "platform/engine/render/drawable.h"
#include "platform/engine/video/video_playback.h"
#include "platform/engine/video/video_sound.h"

namespace engine {

class Texture;

/// Shows a clip on a scene object: over the whole camera view (the intro) or in the
/// object's UI rectangle (the rewarded ad), with the clip's sound track, if it has one, on
/// an audio channel named after the object that plays, pauses and starts over with the
/// picture. It runs on real time, so it plays on while the game's time scale is 0. Being
/// disabled closes the clip.
///
/// In a window, Play opens the clip on a worker thread and the player draws nothing until
/// its first picture is decoded, so the frames beneath go on being drawn and taking input
/// (opening the decoder takes several frames' time). Without a window (a headless run on
/// the simulated clock, tests) Play opens it at once, so every run shows the same frames.
class VideoPlayer : public Drawable {
 public:
  enum class RenderMode {
    Camera,  ///< fills the camera's view, keeping the clip's proportions
    Rect,    ///< stretched over the object's UI rectangle
  };

  VideoPlayer();
  ~VideoPlayer() override;

  /// The clip's file path.
  std::string url;
  bool playOnAwake = true;
  RenderMode renderMode = RenderMode::Camera;
  /// Opacity of the picture in camera mode.
  float cameraAlpha = 1;
  /// Raised once each time playback passes the end of the clip.
  Event<> onLoopPointReached;

  /// Opens url and decodes its first frame; false, with an error line, when that fails.
  bool Prepare();
  /// Prepares url, whose first picture was read ahead (VideoPlayback::ReadStill): in a window
  /// the clip opens on a worker while the still shows, so no frame waits for it; without a
  /// window it opens at once, as Prepare does, and the answer is Prepare's.
  bool PrepareShowing(VideoPlayback::Still still);
  bool IsPrepared() const { return playback.IsPrepared(); }
  /// Opening in the background, not yet showing.
  bool IsPreparing() const { return playback.IsPreparing(); }
  /// Prepares first when needed.
  void Play();
  void Pause();
  void Stop();
  bool IsPlaying() const { return playback.IsPlaying(); }
  double Time() const { return playback.Time(); }
  /// The clip's length as its file states it; 0 until prepared or when unknown.
  double Duration() const { return playback.Info().duration; }
  /// The clip's picture size in pixels; 0 until prepared.
  int Width() const { return playback.Info().width; }
  int Height() const { return playback.Info().height; }
  /// The sound track's channel; null while the clip has none.
  const AudioChannel* SoundChannel() const { return sound.Channel(); }

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void Draw(DrawContext& context) override;

 private:
  void UploadFrame();
  Rect CameraRect() const;
  void FollowPicture();

  VideoPlayback playback;
  VideoSound sound;
  std::unique_ptr<Texture> picture;
  std::uint64_t uploadedSerial = 0;
};

}  // namespace engine
