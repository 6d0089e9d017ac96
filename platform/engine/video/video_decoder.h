#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// One decoded picture.
struct VideoFrame {
  double time = 0.0;                 ///< presentation time, seconds from the clip's start
  std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes in R, G, B, A order, top row first
};

struct VideoInfo {
  int width = 0;
  int height = 0;
  double duration = 0.0;   ///< as the file states it; 0 when unknown
  double frameRate = 0.0;  ///< frames per second; 0 when unknown
};

/// Decodes a clip's pictures on a worker thread into a small queue, so at most a few
/// frames are held in memory: the one shown, the queued ones and the one being decoded. The
/// worker stops and is joined on destruction.
class VideoDecoder {
 public:
  /// Two frames ahead keep a clip of up to 1920x1080 smooth at 60 frames a second; each
  /// one more is a whole picture held (3.5 MiB at 1280x720).
  static constexpr std::size_t kQueueCapacity = 2;

  enum class NextResult { Frame, NotDue, Ended, TimedOut };

  /// Opens the file and starts decoding; logs the reason and gives null when it holds no usable video.
  static std::unique_ptr<VideoDecoder> Open(const std::string& path);

  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const VideoInfo& Info() const { return info; }

  /// Takes the next frame in presentation order, waiting at most maxWait for the worker.
  /// A frame whose time is later than dueBy stays queued (NotDue), so that the caller holds
  /// no frame of its own before it shows. Ended once the file has no more pictures
  /// (decoding errors end it early).
  NextResult Next(VideoFrame& frame, std::chrono::milliseconds maxWait,
                  double dueBy = std::numeric_limits<double>::infinity());
  /// Hands a frame's buffer back so the worker fills it again instead of allocating.
  void Recycle(VideoFrame&& frame);

 private:
  struct Codec;

  VideoDecoder(std::unique_ptr<Codec> codec, VideoInfo info);
  void Run();

  std::unique_ptr<Codec> codec;  // touched only by the worker once it runs
  VideoInfo info;

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<VideoFrame> queue;
  std::vector<std::vector<std::uint8_t>> spareBuffers;
  bool finished = false;
  bool stopping = false;

  std::thread worker;
};

}  // namespace engine
