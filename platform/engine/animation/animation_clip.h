#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animation_curve.h"
#include "platform/engine/core/math.h"
#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"

namespace engine {

/// Keyframed motion of one object: its local position, local rotation (Euler z,
/// degrees), local scale and alpha (of its CanvasGroup, Image, Text or SpriteRenderer),
/// each an optional curve. Built in code with the With… calls, or read from a
/// ".clip.json" file. Position, rotation and scale keys are relative by default (a
/// pulse scales whatever size the object has); alpha keys are absolute by default (a
/// fade-in starts from an object that is hidden).
class AnimationClip : public Asset {
 public:
  using VectorKeys = std::vector<AnimationCurve<Vec3>::Key>;
  using NumberKeys = std::vector<AnimationCurve<float>::Key>;

  AnimationClip() = default;
  explicit AnimationClip(std::string clipName) { name = std::move(clipName); }

  /// Seconds; 0 takes the time of the last key of any curve.
  float length = 0;
  /// Starts over at the end; otherwise the clip stops on its last values.
  bool looping = false;
  std::optional<AnimationCurve<Vec3>> position;
  std::optional<AnimationCurve<float>> rotation;
  std::optional<AnimationCurve<Vec3>> scale;
  std::optional<AnimationCurve<float>> alpha;

  float Length() const;

  AnimationClip& WithLength(float seconds);
  AnimationClip& Looping(bool loop = true);
  AnimationClip& WithPosition(VectorKeys keys, Interpolation interpolation = Interpolation::Linear,
                              bool relative = true);
  AnimationClip& WithRotation(NumberKeys keys, Interpolation interpolation = Interpolation::Linear,
                              bool relative = true);
  AnimationClip& WithScale(VectorKeys keys, Interpolation interpolation = Interpolation::Linear,
                           bool relative = true);
  /// The same factor on x, y and z.
  AnimationClip& WithUniformScale(const NumberKeys& keys, Interpolation interpolation = Interpolation::Linear,
                                  bool relative = true);
  AnimationClip& WithAlpha(NumberKeys keys, Interpolation interpolation = Interpolation::Linear,
                           bool relative = false);
};

class AssetContext;

template <>
struct AssetTraits<AnimationClip> {
  static constexpr std::string_view kExtension = ".clip.json";
  /// {"length": s, "looping": bool, and any of "position", "rotation", "scale", "alpha":
  ///  {"keys": [[time, value], ...], "interpolation": "linear" | "smooth", "relative": bool}}.
  /// Values: position [x, y] or [x, y, z]; scale a number (uniform) or [x, y] or [x, y, z];
  /// rotation degrees; alpha 0..1.
  static bool Read(AnimationClip& clip, const nlohmann::json& json, AssetContext& context);
};

}  // namespace engine
