/*
 * Reads a particle effect from JSON and turns it into a template that builds a ready-to-play
 * object. Reading goes setting by setting, stops at the first failure and then checks the limits.
 * The range, colour and burst readers share one contract: an absent or null key leaves the current
 * value alone, and false means the context has failed. The template copies the settings into each
 * component it builds.
 */
#include "platform/engine/particles/particle_effect.h"

#include <string>
#include <vector>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/asset_context.h"

namespace engine {
namespace {

constexpr int kMaxParticles = 10000;

// An explicit null counts as absent, so authors can write it to keep a default.
bool Present(const nlohmann::json& json, std::string_view key) {
  auto found = json.find(key);
  return found != json.end() && !found->is_null();
}

/// Reads json[key] as exactly `count` numbers; false (with the file failed) when it is not.
bool ReadNumbers(const nlohmann::json& json, std::string_view key, size_t count, std::string_view shape,
                 std::vector<float>& out, AssetContext& context) {
  if (!context.Field(json, key, out)) return false;
  // Callers index the result without further checks, so the exact count must be settled here.
  if (out.size() == count) return true;
  context.Fail("\"" + std::string(key) + "\" must be " + std::string(shape));
  return false;
}

// Writes the range only after both numbers were read. Their order is not checked, as ParticleRange
// defines what max <= min means.
bool ReadRange(const nlohmann::json& json, std::string_view key, ParticleRange& out, AssetContext& context) {
  // An absent key is fine in itself, but a failure recorded earlier still has to stop the caller's
  // chain.
  if (!Present(json, key)) return !context.Failed();
  std::vector<float> v;
  if (!ReadNumbers(json, key, 2, "[min, max]", v, context)) return false;
  out = {v[0], v[1]};
  return true;
}

bool ReadColor(const nlohmann::json& json, std::string_view key, Color& out, AssetContext& context) {
  if (!Present(json, key)) return !context.Failed();
  std::vector<float> v;
  if (!ReadNumbers(json, key, 4, "[r, g, b, a]", v, context)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool ReadBursts(const nlohmann::json& json, std::vector<ParticleBurst>& out, AssetContext& context) {
  if (!Present(json, "bursts")) return !context.Failed();
  const nlohmann::json& list = json.at("bursts");
  if (!list.is_array()) {
    context.Fail("\"bursts\" must be an array of {\"time\": s, \"count\": n}");
    return false;
  }
  // Collected apart, so a bad entry leaves the effect's bursts untouched. A list that is present
  // replaces them whole, and [] removes them all.
  std::vector<ParticleBurst> bursts;
  for (const nlohmann::json& entry : list) {
    ParticleBurst burst;
    if (!entry.is_object() || !context.Field(entry, "time", burst.time) ||
        !context.Field(entry, "count", burst.count)) {
      // A field read may have recorded its own failure already; this general message is for when
      // nothing has, as with an entry that is not an object.
      if (!context.Failed()) context.Fail("\"bursts\" must be an array of {\"time\": s, \"count\": n}");
      return false;
    }
    bursts.push_back(burst);
  }
  out = std::move(bursts);
  return true;
}

}  // namespace

Template ParticleEffect::AsTemplate() const {
  // Captures the effect by pointer and reads its name and settings at each build, so a later
  // change to the effect shows in objects built after it, not in those already built.
  return Template{name, [this](SceneObject* parent) {
                    // Under a UI parent the effect gets a rectangle too, so layout code can place it.
                    bool ui = parent != nullptr && parent->HasRect();
                    SceneObject* object =
                        ui ? World::CreateUIObject(name, parent) : World::CreateObject(name, parent);
                    object->AddComponent<ParticleSystem>()->settings = settings;
                    return object;
                  }};
}

bool AssetTraits<ParticleEffect>::Read(ParticleEffect& effect, const nlohmann::json& json,
                                       AssetContext& context) {
  ParticleSettings& s = effect.settings;
  // The && chain stops at the first setting that fails. Those before it are already written, so
  // after false the effect may be partly filled.
  bool ok = context.Reference(json, "sprite", s.sprite) && context.Field(json, "duration", s.duration) &&
            context.Field(json, "looping", s.looping) && ReadRange(json, "lifetime", s.lifetime, context) &&
            ReadRange(json, "speed", s.speed, context) && ReadRange(json, "size", s.size, context) &&
            context.Field(json, "sizeEnd", s.sizeEnd) && context.Field(json, "direction", s.direction) &&
            context.Field(json, "spread", s.spread) && context.Field(json, "gravity", s.gravity) &&
            context.Field(json, "rate", s.rate) && ReadBursts(json, s.bursts, context) &&
            ReadColor(json, "colorStart", s.colorStart, context) &&
            ReadColor(json, "colorEnd", s.colorEnd, context) &&
            ReadRange(json, "rotationSpeed", s.rotationSpeed, context) &&
            context.Field(json, "shapeRadius", s.shapeRadius) &&
            context.Field(json, "maxParticles", s.maxParticles);
  if (!ok) return false;
  // The system keeps a pool of this many particles from the start.
  if (s.maxParticles < 0 || s.maxParticles > kMaxParticles) {
    context.Fail("\"maxParticles\" must lie between 0 and " + std::to_string(kMaxParticles));
  }
  // Checked even when maxParticles was out of range, so a file with both mistakes reports both to
  // the context. A tiny positive duration such as 0.001 passes; ParticleSystem stretches it to its
  // shortest cycle.
  if (s.duration <= 0) context.Fail("\"duration\" must be positive");
  return !context.Failed();
}

}  // namespace engine
