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
  BeginPrepare(newPath);
  return FinishPrepare();
}

void VideoPlayback::BeginPrepare(const std::string& newPath) {
  Unload();
  path = newPath;
  opening = std::async(std::launch::async, &VideoPlayback::Open, path);
}

std::optional<VideoPlayback::Still> VideoPlayback::ReadStill(const std::string& path) {
  VideoPlayback probe;
  probe.path = path;
  if (!probe.Adopt(Open(path))) return std::nullopt;
  Still still{probe.info, std::move(probe.shown)};
  return still;
}

void VideoPlayback::BeginPrepare(const std::string& newPath, Still still) {
  BeginPrepare(newPath);
  info = still.info;
  shown = std::move(still.first);
  ++frameSerial;
}

bool VideoPlayback::FinishPrepare() {
  if (IsPreparing()) {
    const bool play = playing;
    playing = Adopt(opening.get()) && play;
    // A still read ahead must not stay up as if its clip were playing.
    if (!IsPrepared()) Unload();
  }
  return IsPrepared();
}

// Runs on the worker: touches nothing of the playback's own.
VideoPlayback::OpenedClip VideoPlayback::Open(const std::string& path) {
  OpenedClip opened;
  opened.decoder = VideoDecoder::Open(path);
  if (opened.decoder) opened.result = opened.decoder->Next(opened.first, kPrepareWait);
  return opened;
}

bool VideoPlayback::Adopt(OpenedClip opened) {
  if (!opened.decoder) return false;
  if (opened.result != VideoDecoder::NextResult::Frame) {
    Log::Error("Video: cannot play '" + path + "': " +
               (opened.result == VideoDecoder::NextResult::Ended ? "it holds no picture"
                                                                 : "its first picture took too long"));
    return false;
  }
  decoder = std::move(opened.decoder);
  info = decoder->Info();
  shown = std::move(opened.first);
  ++frameSerial;
  return true;
}

void VideoPlayback::Play() {
  if (IsPreparing()) {
    playing = true;
    return;
  }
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
  if (IsPreparing()) {
    // The first picture is shown from the frame that takes it, at time 0.
    if (opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) FinishPrepare();
    return;
  }
  if (!playing) return;
  time += dt;
  ShowFrameDue();
  // Without a frame rate the last frame has no length, so the clip ends when it is shown.
  const double end = shown.time + (info.frameRate > 0.0 ? 1.0 / info.frameRate : 0.0);
  if (!streamEnded || time < end) return;
  playing = false;
  endRaised = true;
  // A copy, so a listener that destroys this playback does not destroy the call it is in.
  if (std::function<void()> listener = OnEnd) listener();
}

// Reopening is cheaper and surer than seeking: every format can start again from byte zero.
bool VideoPlayback::Rewind() {
  Unload();
  return Adopt(Open(path));
}

void VideoPlayback::ShowFrameDue() {
  while (!streamEnded) {
    VideoFrame next;
    switch (decoder->Next(next, kFrameWait, time)) {
      case VideoDecoder::NextResult::Frame:
        decoder->Recycle(std::move(shown));
        shown = std::move(next);
        ++frameSerial;
        break;
      case VideoDecoder::NextResult::NotDue:
        return;
      case VideoDecoder::NextResult::Ended:
        streamEnded = true;
        return;
      case VideoDecoder::NextResult::TimedOut:
        if (!lagReported) Log::Debug("Video: the decoder of '" + path + "' is behind; the picture lags");
        lagReported = true;
        return;
    }
  }
}

void VideoPlayback::Unload() {
  [[maybe_unused]] bool hadDecoder = decoder != nullptr;
  // Waits for the worker; the clip it opened closes here.
  if (IsPreparing()) hadDecoder |= opening.get().decoder != nullptr;
  decoder.reset();  // joins the decoder's thread
  info = {};
  shown = {};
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
