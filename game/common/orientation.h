#pragma once

namespace JVT::Common {

/// An axis of the screen.
enum class Orientation { Horizontal = 0, Vertical = 1 };

}  // namespace JVT::Common
