#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The fixture clips hold ten frames at 10 fps, 64x36, each one solid colour, so the
// frame on screen can be told from one pixel despite the lossy codec.
namespace engine::colour_clip {

constexpr int kWidth = 64;
constexpr int kHeight = 36;
constexpr int kFrames = 10;
constexpr double kFrameRate = 10.0;

inline std::string Path(const std::string& file) {
  return std::string(PIMBO_SOURCE_DIR) + "/tests/fixtures/video/" + file;
}

/// Which frame's colour the centre pixel is nearest to.
inline int FrameIndex(const std::vector<std::uint8_t>& rgba) {
  static constexpr std::array<std::array<int, 3>, kFrames> kColours = {{
      {255, 0, 0},
      {0, 255, 0},
      {0, 0, 255},
      {255, 255, 255},
      {0, 0, 0},
      {255, 255, 0},
      {0, 255, 255},
      {255, 0, 255},
      {128, 128, 128},
      {255, 165, 0},
  }};
  if (rgba.size() != static_cast<std::size_t>(kWidth) * kHeight * 4) return -1;
  const std::size_t centre = (static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
  int best = -1;
  int bestDistance = 0;
  for (int i = 0; i < kFrames; ++i) {
    int distance = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = rgba[centre + c] - kColours[i][c];
      distance += d * d;
    }
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace engine::colour_clip
