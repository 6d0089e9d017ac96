#include "platform/engine/video/video_playback.h"

#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/engine/core/log.h"

namespace engine {

VideoPlayback::~VideoPlayback() {
  Unload();
}

bool VideoPlayback::Prepare(const std::string& newPath) {
  path = newPath;
  return Rewind();
}

void VideoPlayback::Play() {
  if (!IsPrepared()) {
    Log::Warning("Video: cannot play '" + path + "': it is not prepared");
    return;
  }
  if (endRaised && !Rewind()) return;
  playing = true;
}

void VideoPlayback::Pause() {
  playing = false;
}

void VideoPlayback::Stop() {
  playing = false;
  if (IsPrepared()) Rewind();
}

void VideoPlayback::Update(double dt) {
  if (!playing) return;
  time += dt;
  ShowFrameDue();
  // Without a frame rate the last frame has no length, so the clip ends when it is shown.
  const double end = shown.time + (info.frameRate > 0.0 ? 1.0 / info.frameRate : 0.0);
  if (!streamEnded || pending || time < end) return;
  playing = false;
  endRaised = true;
  // A copy, so a listener that destroys this playback does not destroy the call it is in.
  if (std::function<void()> listener = OnEnd) listener();
}

// Reopening is cheaper and surer than seeking: every format can start again from byte zero.
bool VideoPlayback::Rewind() {
  Unload();
  decoder = VideoDecoder::Open(path);
  if (!decoder) return false;
  info = decoder->Info();
  const VideoDecoder::NextResult first = decoder->Next(shown, kPrepareWait);
  if (first != VideoDecoder::NextResult::Frame) {
    Log::Error("Video: cannot play '" + path + "': " +
               (first == VideoDecoder::NextResult::Ended ? "it holds no picture"
                                                         : "its first picture took too long"));
    Unload();
    return false;
  }
  ++frameSerial;
  return true;
}

void VideoPlayback::ShowFrameDue() {
  while (pending || FetchPending()) {
    if (pending->time > time) return;
    decoder->Recycle(std::move(shown));
    shown = std::move(*pending);
    pending.reset();
    ++frameSerial;
  }
}

bool VideoPlayback::FetchPending() {
  if (streamEnded) return false;
  VideoFrame next;
  switch (decoder->Next(next, kFrameWait)) {
    case VideoDecoder::NextResult::Frame:
      pending = std::move(next);
      return true;
    case VideoDecoder::NextResult::Ended:
      streamEnded = true;
      return false;
    case VideoDecoder::NextResult::TimedOut:
      if (!lagReported) Log::Debug("Video: the decoder of '" + path + "' is behind; the picture lags");
      lagReported = true;
      return false;
  }
  return false;
}

void VideoPlayback::Unload() {
  [[maybe_unused]] const bool hadDecoder = decoder != nullptr;
  decoder.reset();  // joins the decoder's thread
  info = {};
  shown = {};
  pending.reset();
  time = 0.0;
  playing = false;
  streamEnded = false;
  endRaised = false;
  lagReported = false;
#ifdef __GLIBC__
  // The frame queue and the codec's buffers came in large blocks that glibc keeps
  // mapped after they are freed; without this they stay resident for the program's life.
  if (hadDecoder) malloc_trim(0);
#endif
}

}  // namespace engine
