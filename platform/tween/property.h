#pragma once

namespace tween {

/// What a tween animates. The manager drives it with eased progress; the value
/// itself is reached only through the getter and setter given at creation.
class Property {
 public:
  virtual ~Property() = default;
  /// Reads the start value; called once, when the tween starts (after its delay).
  virtual void Capture() = 0;
  /// Sets the value at eased progress (0 = start, 1 = end; eases may overshoot).
  virtual void Apply(float progress) = 0;
  /// Incremental loops: the next loop runs on from where this one ended.
  virtual void Advance() {}
  /// Undoes every Advance, back to the values captured at the start.
  virtual void Restore() {}
};

}  // namespace tween
