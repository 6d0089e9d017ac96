#pragma once

#include <vector>

#include "platform/engine/core/math.h"

namespace engine {

class Sprite;

/// A closed range a particle's value is drawn from, uniformly; min when max <= min.
struct ParticleRange {
  float min = 0;
  float max = 0;
};

/// A number of particles emitted at once, `time` seconds into the effect's cycle.
struct ParticleBurst {
  float time = 0;
  int count = 0;
};

/// How a particle system emits and moves its particles. Lengths, speeds and sizes are
/// world units, angles degrees, times seconds.
struct ParticleSettings {
  /// Drawn for each particle (its longer side is the particle's size); null draws squares.
  Sprite* sprite = nullptr;
  /// Length of one emission cycle.
  float duration = 1;
  /// Start the cycle again when it ends, instead of stopping emission.
  bool looping = false;
  ParticleRange lifetime{1, 1};
  ParticleRange speed{1, 1};
  ParticleRange size{0.2f, 0.2f};
  /// Size at the end of a particle's life, as a multiple of its start size.
  float sizeEnd = 1;
  /// Centre of the emission cone: 0 = right, 90 = up; turned with the object.
  float direction = 90;
  /// Full width of the emission cone (360 = every way).
  float spread = 0;
  /// Downward acceleration; negative values lift the particles.
  float gravity = 0;
  /// Particles per second, spread over the cycle.
  float rate = 10;
  std::vector<ParticleBurst> bursts;
  /// The colour fades from start to end over each particle's life.
  Color colorStart = Color::White();
  Color colorEnd = Color::White();
  /// Degrees per second, drawn per particle.
  ParticleRange rotationSpeed{0, 0};
  /// Particles start anywhere in a disc of this radius around the object.
  float shapeRadius = 0;
  /// Size of the fixed pool: emission beyond it is dropped.
  int maxParticles = 100;
};

}  // namespace engine
