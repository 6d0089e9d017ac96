#include "platform/engine/video/video_player.h"

#include <algorithm>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/draw_context.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/texture.h"

namespace engine {

VideoPlayer::VideoPlayer() {
  // Raising the event after the playback has finished its step keeps a listener that
  // destroys this object safe: destruction waits for the end of the frame anyway.
  playback.OnEnd = [this] {
    sound.End();
    onLoopPointReached.Raise();
  };
}

VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::Prepare() {
  uploadedSerial = 0;
  // The picture's decoder holds the codec module, so the sound's reading finds it loaded
  // instead of loading and unloading it once more.
  const bool prepared = playback.Prepare(url);
  sound.Load(url, Owner()->name, false);
  return prepared;
}

bool VideoPlayer::PrepareShowing(VideoPlayback::Still still) {
  uploadedSerial = 0;
  if (!Renderer::HasWindow()) return Prepare();
  sound.Load(url, Owner()->name, true);
  playback.BeginPrepare(url, std::move(still));
  return true;
}

void VideoPlayer::Play() {
  if (!IsPrepared() && !IsPreparing()) {
    if (!Renderer::HasWindow()) {
      if (!Prepare()) return;
    } else {
      uploadedSerial = 0;
      sound.Load(url, Owner()->name, true);
      playback.BeginPrepare(url);
    }
  }
  playback.Play();
  FollowPicture();
}

void VideoPlayer::Pause() {
  playback.Pause();
  FollowPicture();
}

void VideoPlayer::Stop() {
  playback.Stop();
  FollowPicture();
}

void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::OnUpdate() {
  playback.Update(Time::UnscaledDeltaTime());
  FollowPicture();
  UploadFrame();
}

void VideoPlayer::OnDisable() {
  playback.Unload();
  sound.Unload();
  picture.reset();
}

void VideoPlayer::FollowPicture() {
  sound.Follow(playback.IsPrepared() && playback.IsPlaying(), playback.Time());
}

void VideoPlayer::UploadFrame() {
  // A still read ahead shows while the clip opens, and goes if the clip then fails to open.
  if (playback.Pixels().empty()) picture.reset();
  if (playback.Pixels().empty() || playback.FrameSerial() == uploadedSerial) return;
  const int width = Width();
  const int height = Height();
  if (!picture || picture->Width() != width || picture->Height() != height) {
    picture = Texture::FromPixels(width, height, playback.Pixels().data());
  } else {
    picture->Update(0, 0, width, height, playback.Pixels().data());
  }
  uploadedSerial = playback.FrameSerial();
}

// The largest rectangle with the clip's proportions that fits the camera's view.
Rect VideoPlayer::CameraRect() const {
  const Camera* camera = Camera::Main();
  if (camera == nullptr || Height() <= 0) return {};
  const Vec3 centre = camera->Owner()->Position();
  const float viewHeight = camera->orthographicSize * 2;
  const float viewWidth = viewHeight * Screen::Aspect();
  const float clipAspect = static_cast<float>(Width()) / static_cast<float>(Height());
  const float width = std::min(viewWidth, viewHeight * clipAspect);
  const float height = width / clipAspect;
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

void VideoPlayer::Draw(DrawContext& context) {
  UploadFrame();
  if (!picture) return;
  const Rect source{0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
  if (renderMode == RenderMode::Camera) {
    context.DrawQuad(picture->RendererTexture(), source, Affine2{}, CameraRect(),
                     Color::White().WithAlpha(cameraAlpha));
  } else if (Owner()->HasRect()) {
    context.DrawQuad(picture->RendererTexture(), source, Owner()->WorldMatrix(), Owner()->LocalRect(),
                     Color::White());
  }
}

}  // namespace engine
