#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/render/pixel_buffer.h"

namespace engine {

/// Reads picture files on worker threads, ahead of the frame that draws them. Files start in
/// the order asked, each only while the pixels being decoded stay within a budget of bytes (a
/// file larger than the budget starts alone), so reading ahead never holds many large pictures
/// half-read at once, however many cores the machine has. Asked from one thread at a time.
class PictureReader {
 public:
  struct Result {
    std::optional<PixelBuffer> pixels;  // empty when the file could not be read
    std::string why;
  };

  /// The budget for pictures in the level's size: one landscape the height of a 1080p frame.
  static constexpr size_t kDefaultBudget = size_t{16} << 20;

  explicit PictureReader(size_t budgetBytes = kDefaultBudget);
  /// Files still waiting are given up (their results say so); those being read end first.
  ~PictureReader();
  PictureReader(const PictureReader&) = delete;
  PictureReader& operator=(const PictureReader&) = delete;

  /// Reads a PNG or JPEG file whose pixels take `bytes` once decoded.
  std::future<Result> Read(const std::filesystem::path& file, size_t bytes);
  /// What a picture of the given size takes decoded, as RGBA.
  static size_t DecodedBytes(int width, int height);

 private:
  struct Job {
    std::filesystem::path file;
    size_t bytes = 0;
    std::promise<Result> promise;
  };

  void Work();
  bool HeadFits() const;

  size_t budget;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::vector<std::thread> workers;
  size_t idle = 0;
  size_t decoding = 0;  // bytes of the files being read now
  bool stopping = false;
};

}  // namespace engine
