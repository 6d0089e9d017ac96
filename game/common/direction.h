#pragma once

namespace JVT::Common {

/// A way across the screen, as a swipe goes.
enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

}  // namespace JVT::Common
