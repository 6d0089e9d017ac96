/*
 * Decodes a clip ahead of its consumer, passing pictures through a bounded queue. Open loads the
 * module and opens the clip on the calling thread; the constructor then starts Run, which fills
 * the queue that Next empties. One mutex guards the queue, the spare buffers and both flags, and
 * one condition variable wakes either side.
 */
#include "platform/engine/video/video_decoder.h"

#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/video/backend/video_codec_library.h"

namespace engine {

// An open clip in the codec module; the module stays loaded while the clip holds it.
struct VideoDecoder::Codec {
  std::shared_ptr<const VideoCodecLibrary> library;
  void* clip = nullptr;

  Codec(std::shared_ptr<const VideoCodecLibrary> library, void* clip)
      : library(std::move(library)), clip(clip) {}
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;
  // The clip closes before the library member is released, so the module's code is still mapped
  // for this call.
  ~Codec() { library->Api().close(clip); }

  /// False once there is nothing more to show.
  bool DecodeNext(VideoFrame& out, const VideoInfo& info) {
    // Widened before multiplying, so the product is not computed in int; 1280x720 gives 3,686,400
    // bytes. A recycled buffer already has this size and is not reallocated.
    out.pixels.resize(static_cast<std::size_t>(info.width) * info.height * 4);
    return library->Api().decodeNext(clip, out.pixels.data(), &out.time) != 0;
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Codec> codec, VideoInfo info)
    : codec(std::move(codec)), info(info), worker([this] { Run(); }) {}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path) {
  std::shared_ptr<const VideoCodecLibrary> library = VideoCodecLibrary::Acquire();
  if (!library) {
    Log::Error("Video: cannot play '" + path + "' without the video decoder");
    return nullptr;
  }
  PimboVideoInfo opened{};
  void* clip = library->Api().open(path.c_str(), &opened);
  if (!clip) return nullptr;
  const VideoInfo info{opened.width, opened.height, opened.duration, opened.frameRate};
  return std::unique_ptr<VideoDecoder>(
      new VideoDecoder(std::make_unique<Codec>(std::move(library), clip), info));
}

VideoDecoder::~VideoDecoder() {
  {
    // Set under the mutex, so the worker cannot miss the wake-up between testing its condition and
    // going to sleep.
    std::lock_guard lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  worker.join();
}

VideoDecoder::NextResult VideoDecoder::Next(VideoFrame& frame, std::chrono::milliseconds maxWait,
                                            double dueBy) {
  std::unique_lock lock(mutex);
  if (!changed.wait_for(lock, maxWait, [this] { return !queue.empty() || finished; }))
    return NextResult::TimedOut;
  // Tested before finished matters: pictures still queued when decoding ends are handed out first.
  if (queue.empty()) return NextResult::Ended;
  if (queue.front().time > dueBy) return NextResult::NotDue;
  frame = std::move(queue.front());
  queue.pop_front();
  lock.unlock();
  changed.notify_all();
  return NextResult::Frame;
}

void VideoDecoder::Recycle(VideoFrame&& frame) {
  if (frame.pixels.empty()) return;
  std::lock_guard lock(mutex);
  if (spareBuffers.size() < kQueueCapacity) spareBuffers.push_back(std::move(frame.pixels));
}

void VideoDecoder::Run() {
  while (true) {
    VideoFrame frame;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [this] { return stopping || queue.size() < kQueueCapacity; });
      if (stopping) return;
      if (!spareBuffers.empty()) {
        frame.pixels = std::move(spareBuffers.back());
        spareBuffers.pop_back();
      }
    }
    // Decoded without the lock, so Next and Recycle are not held up meanwhile. The free place
    // found above remains, as only this thread adds to the queue.
    const bool decoded = codec->DecodeNext(frame, info);
    {
      std::lock_guard lock(mutex);
      if (decoded) {
        queue.push_back(std::move(frame));
      } else {
        finished = true;
      }
    }
    changed.notify_all();
    if (!decoded) return;
  }
}

}  // namespace engine
