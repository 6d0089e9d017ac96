#pragma once

#include <cstdint>

namespace tween {

/// How a looping tween starts its next loop.
enum class LoopType : uint8_t {
  Restart,      ///< jump back to the start value
  Yoyo,         ///< play backwards, then forwards again
  Incremental,  ///< carry on from the end value by the same change
};

}  // namespace tween
