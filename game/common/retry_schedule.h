#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace JVT::Common {

/// The back-off of every network part: seconds of real time before each attempt at what
/// failed, the first at once, the n-th after n - 1 failures in a row, and the last wait for
/// every attempt after that.
struct RetrySchedule {
  static constexpr std::array<int, 14> kSeconds{0, 2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600};

  /// The wait before attempt `attempt` (0 for the first).
  static constexpr int SecondsBefore(int attempt) {
    return kSeconds[static_cast<std::size_t>(std::clamp(attempt, 0, static_cast<int>(kSeconds.size()) - 1))];
  }
};

}  // namespace JVT::Common
