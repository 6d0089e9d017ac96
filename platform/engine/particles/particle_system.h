#pragma once

#include <span>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/particles/particle_settings.h"
#include "platform/engine/render/drawable.h"

namespace engine {

class SceneObject;

/// Emits, moves and draws small sprites on game time. Particles live in world space:
/// they start at the object's world position and do not follow it afterwards, and
/// their sizes and speeds are world units whatever the object's scale, so an effect
/// looks the same in the world and inside a canvas. Draws like any drawable: by sorting
/// layer and order in the world, in hierarchy order inside a canvas.
/// Randomness comes from engine::Random, so a seeded run repeats exactly; particles sit
/// in a fixed pool of settings.maxParticles, so a warm system allocates nothing per frame.
class ParticleSystem : public Cloneable<ParticleSystem, Drawable> {
 public:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float rotation = 0;
    float rotationSpeed = 0;
    float startSize = 0;
    float age = 0;
    float lifetime = 0;
    bool landed = false;
  };

  ParticleSettings settings;
  /// Play whenever the object becomes active; off, the game plays effects when it means to.
  bool playOnEnable = false;

  /// Starts the emission cycle from its beginning (bursts due at 0 come out at once).
  /// Particles already alive carry on.
  void Play();
  /// Stops emitting; the particles alive finish their lives unless `clear`.
  void Stop(bool clear = false);
  /// Removes every particle at once.
  void Clear();
  /// Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || alive_ > 0; }
  bool IsEmitting() const { return emitting_; }
  int ParticleCount() const { return alive_; }
  std::span<const Particle> Particles() const { return {pool_.data(), static_cast<size_t>(alive_)}; }

  /// Particles falling through `plane`'s world height stop there and lie still until
  /// their lifetime ends.
  void AddCollisionPlane(SceneObject* plane);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnCloned(const CloneMap& map) override;
  void Draw(DrawContext& context) override;

 private:
  void FitPool();
  void Simulate(float dt);
  void Advance(double dt);
  /// Emits what is due in the cycle between `from` and `to`; `from` itself counts only
  /// when `fromIncluded` (the start of a repeated cycle).
  void EmitBetween(double from, double to, bool fromIncluded);
  void Emit(int count);
  void Land(Particle& particle, Vec2& next) const;

  std::vector<Particle> pool_;
  int alive_ = 0;
  bool emitting_ = false;
  double time_ = 0;         // into the cycle; double so that many frame steps add up exactly enough
  double pendingRate_ = 0;  // fractional particles owed by the emission rate
  std::vector<Ref<SceneObject>> planes_;
};

}  // namespace engine
