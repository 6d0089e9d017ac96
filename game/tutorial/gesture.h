#pragma once

namespace JVT::Tutorial {

/// What a hint shows: the hand holding, tapping or pointing, or the arrow spinning upright or
/// laid flat.
enum class Gesture { Hold = 0, Click = 1, PointAt = 2, Spin = 3, SpinFlat = 4 };

}  // namespace JVT::Tutorial
