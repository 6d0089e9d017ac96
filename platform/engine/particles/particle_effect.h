#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/engine/core/template.h"
#include "platform/engine/particles/particle_settings.h"
#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"

namespace engine {

/// A particle effect authored as content: the settings of one particle system.
class ParticleEffect : public Asset {
 public:
  ParticleSettings settings;

  /// Builds an object named after the effect under the parent, holding a stopped
  /// ParticleSystem with these settings; the game plays it when it means to. The
  /// effect must outlive the template (assets live as long as the engine context).
  Template AsTemplate() const;
};

class AssetContext;

template <>
struct AssetTraits<ParticleEffect> {
  static constexpr std::string_view kExtension = ".particle.json";
  /// {"sprite": path, "duration": s, "looping": bool, "lifetime": [min, max], "speed": [min, max],
  ///  "size": [min, max], "sizeEnd": x, "direction": degrees, "spread": degrees, "gravity": g,
  ///  "rate": per second, "bursts": [{"time": s, "count": n}], "colorStart": [r, g, b, a],
  ///  "colorEnd": [r, g, b, a], "rotationSpeed": [min, max], "shapeRadius": r, "maxParticles": n}
  static bool Read(ParticleEffect& effect, const nlohmann::json& json, AssetContext& context);
};

}  // namespace engine
