#pragma once

namespace tween {

/// What a tween animates. The manager drives it with eased progress; the value
/// itself is reached only through the getter and setter given at creation.
class Property {
 public:
  virtual ~Property() = default;
  /// Reads the start value; called once, when the tween starts (after its delay).
  virtual void Capture() = 0;
  /// Sets the value at eased progress: 0 is the start, 1 the end, and eases may overshoot.
  /// Incremental loops carry on past 1: loop k runs from k to k + 1.
  virtual void Apply(float progress) = 0;
};

}  // namespace tween
