/*
 * Builds clips from code or from JSON and works out how long they run. Both routes end in
 * MakeCurve, which sorts the keys by time, as curve evaluation requires. Read goes through the
 * fields one after another, ReadCurve checks a curve's shape and hands the single values to
 * ReadNumber or ReadVector, and the first failure ends the reading. Length is worked out on
 * demand, so it follows later changes to the curves.
 */
#include "platform/engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/resources/asset_context.h"

namespace engine {
namespace {

// The sort is stable so that keys with equal times keep their given order, which allows a jump:
// with keys (0, 0), (1, 0), (1, 5), (2, 5) the value holds 0 until time 1 and is 5 from there on.
template <typename V>
AnimationCurve<V> MakeCurve(std::vector<typename AnimationCurve<V>::Key> keys, Interpolation interpolation,
                            bool relative) {
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return AnimationCurve<V>{std::move(keys), interpolation, relative};
}

// A number too large for a float would read as infinite.
bool ReadNumber(const nlohmann::json& value, float& out) {
  if (!value.is_number() || std::abs(value.get<double>()) > std::numeric_limits<float>::max()) return false;
  out = value.get<float>();
  return true;
}

/// A number counts only where `uniform` allows it (scale); arrays give x, y and optionally z.
bool ReadVector(const nlohmann::json& value, bool uniform, float missingZ, Vec3& out) {
  if (value.is_number()) {
    float s = 0;
    if (!uniform || !ReadNumber(value, s)) return false;
    out = {s, s, s};
    return true;
  }
  if (!value.is_array() || value.size() < 2 || value.size() > 3) return false;
  // Filled in first, so a two-element array keeps it: [3, 4] with a missingZ of 1 gives (3, 4, 1).
  out.z = missingZ;
  return ReadNumber(value[0], out.x) && ReadNumber(value[1], out.y) &&
         (value.size() == 2 || ReadNumber(value[2], out.z));
}

// On success value points into key, so the JSON must outlive its use.
bool ReadKey(const nlohmann::json& key, float& time, const nlohmann::json*& value) {
  if (!key.is_array() || key.size() != 2 || !ReadNumber(key[0], time)) return false;
  value = &key[1];
  return true;
}

/// Reads the curve at json[key] with `readValue(json, V&)`; leaves `out` empty when absent.
template <typename V, typename ReadValue>
bool ReadCurve(const nlohmann::json& json, std::string_view key, bool relativeByDefault,
               std::string_view valueShape, ReadValue readValue, std::optional<AnimationCurve<V>>& out,
               AssetContext& context) {
  auto found = json.find(key);
  // An explicit null counts as absent, not as an error.
  if (found == json.end() || found->is_null()) return true;
  std::string name(key);
  auto fail = [&](const std::string& message) {
    context.Fail("\"" + name + "\": " + message);
    return false;
  };
  if (!found->is_object()) return fail("must be an object with \"keys\"");
  const nlohmann::json& curve = *found;
  std::string interpolation = "linear";
  bool relative = relativeByDefault;
  if (!context.Field(curve, "interpolation", interpolation) || !context.Field(curve, "relative", relative)) {
    return false;
  }
  if (interpolation != "linear" && interpolation != "smooth") {
    return fail("interpolation must be \"linear\" or \"smooth\", not \"" + interpolation + "\"");
  }
  auto keys = curve.find("keys");
  if (keys == curve.end() || !keys->is_array() || keys->empty())
    return fail("needs \"keys\": [[time, value], ...]");
  std::vector<typename AnimationCurve<V>::Key> read;
  for (const nlohmann::json& entry : *keys) {
    typename AnimationCurve<V>::Key k;
    const nlohmann::json* value = nullptr;
    if (!ReadKey(entry, k.time, value) || !readValue(*value, k.value)) {
      return fail("every key must be [time, " + std::string(valueShape) + "]");
    }
    read.push_back(k);
  }
  // out is assigned only after every key has been read, so a bad key does not leave a half-filled
  // curve behind.
  out = MakeCurve<V>(std::move(read),
                     interpolation == "smooth" ? Interpolation::Smooth : Interpolation::Linear, relative);
  return true;
}

}  // namespace

// A positive length wins even when keys lie beyond it; otherwise the latest key decides, so curves
// ending at 0.5 and 1.2 give 1.2. The result is 0 without curves or when no key lies after time 0.
float AnimationClip::Length() const {
  if (length > 0) return length;
  float end = 0;
  if (position) end = std::max(end, position->EndTime());
  if (rotation) end = std::max(end, rotation->EndTime());
  if (scale) end = std::max(end, scale->EndTime());
  if (alpha) end = std::max(end, alpha->EndTime());
  return end;
}

AnimationClip& AnimationClip::WithLength(float seconds) {
  length = seconds;
  return *this;
}

AnimationClip& AnimationClip::Looping(bool loop) {
  looping = loop;
  return *this;
}

AnimationClip& AnimationClip::WithPosition(VectorKeys keys, Interpolation interpolation, bool relative) {
  position = MakeCurve<Vec3>(std::move(keys), interpolation, relative);
  return *this;
}

AnimationClip& AnimationClip::WithRotation(NumberKeys keys, Interpolation interpolation, bool relative) {
  rotation = MakeCurve<float>(std::move(keys), interpolation, relative);
  return *this;
}

AnimationClip& AnimationClip::WithScale(VectorKeys keys, Interpolation interpolation, bool relative) {
  scale = MakeCurve<Vec3>(std::move(keys), interpolation, relative);
  return *this;
}

AnimationClip& AnimationClip::WithUniformScale(const NumberKeys& keys, Interpolation interpolation,
                                               bool relative) {
  VectorKeys uniform;
  for (const auto& key : keys) uniform.push_back({key.time, {key.value, key.value, key.value}});
  return WithScale(std::move(uniform), interpolation, relative);
}

AnimationClip& AnimationClip::WithAlpha(NumberKeys keys, Interpolation interpolation, bool relative) {
  alpha = MakeCurve<float>(std::move(keys), interpolation, relative);
  return *this;
}

bool AssetTraits<AnimationClip>::Read(AnimationClip& clip, const nlohmann::json& json,
                                      AssetContext& context) {
  // A missing z becomes 0 for position and 1 for scale, the values that change nothing when added
  // or multiplied; an absolute curve sets z to them instead.
  auto position = [](const nlohmann::json& v, Vec3& out) { return ReadVector(v, false, 0, out); };
  auto scale = [](const nlohmann::json& v, Vec3& out) { return ReadVector(v, true, 1, out); };
  // The chain stops at the first failure, so later fields are not read and clip may be left partly
  // filled.
  bool ok = context.Field(json, "length", clip.length) && context.Field(json, "looping", clip.looping) &&
            ReadCurve<Vec3>(json, "position", true, "[x, y]", position, clip.position, context) &&
            ReadCurve<float>(json, "rotation", true, "degrees", ReadNumber, clip.rotation, context) &&
            ReadCurve<Vec3>(json, "scale", true, "a factor or [x, y]", scale, clip.scale, context) &&
            ReadCurve<float>(json, "alpha", false, "alpha", ReadNumber, clip.alpha, context);
  if (!ok) return false;
  // Checked last because the length may come from the keys. A clip with a length but no curves
  // passes.
  if (clip.Length() <= 0) {
    context.Fail("the clip has no length: give \"length\" or keys after time 0");
    return false;
  }
  return true;
}

}  // namespace engine
