/*
 * Emits, moves and draws particles from a fixed pool whose first alive_ slots are the living ones.
 * Each update fits the pool to the settings, simulates, and only then emits, so a new particle is
 * first drawn where it was born. Emission works on intervals of cycle time: Advance cuts a frame
 * at cycle ends and EmitBetween turns each piece into bursts and a steady flow. Positions are in
 * world space, so living particles do not follow a moving object.
 */
#include "platform/engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/random.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/draw_context.h"
#include "platform/engine/render/sprite.h"

namespace engine {
namespace {

// Cycles shorter than this would make a looping system spin through cycles within one frame.
constexpr float kShortestCycle = 0.01f;

float Pick(ParticleRange range) {
  return Random::Range(range.min, range.max);
}

}  // namespace

// Restarts the cycle but leaves living particles alone. The pool is fitted first because Emit
// needs its slots.
void ParticleSystem::Play() {
  FitPool();
  emitting_ = true;
  time_ = 0;
  pendingRate_ = 0;
  // Fires the bursts at time 0, which the first Advance leaves out because its interval excludes
  // its start.
  EmitBetween(0, 0, true);
}

// Without clear, the living particles play out their lives, since OnUpdate simulates even when
// nothing is emitted.
void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  alive_ = 0;
}

void ParticleSystem::AddCollisionPlane(SceneObject* plane) {
  if (plane == nullptr || std::find(planes_.begin(), planes_.end(), Ref<SceneObject>(plane)) != planes_.end())
    return;
  planes_.emplace_back(plane);
}

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

// A hidden effect must not come back half-finished when its object is shown again.
void ParticleSystem::OnDisable() {
  Stop(true);
}

void ParticleSystem::OnCloned(const CloneMap& map) {
  for (Ref<SceneObject>& plane : planes_) plane.Remap(map);
}

void ParticleSystem::OnUpdate() {
  FitPool();
  float dt = Time::DeltaTime();
  Simulate(dt);
  if (emitting_) Advance(dt);
}

// Runs at every update, so maxParticles can change during play. Lowering it to 50 with 80 alive
// drops the last 30; a negative value counts as 0.
void ParticleSystem::FitPool() {
  size_t capacity = static_cast<size_t>(std::max(0, settings.maxParticles));
  if (pool_.size() == capacity) return;
  pool_.resize(capacity);
  alive_ = std::min(alive_, static_cast<int>(capacity));
}

void ParticleSystem::Simulate(float dt) {
  for (int i = 0; i < alive_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last living particle fills the gap, and i stays put so that this one is aged in the
      // same frame. With 5 alive and slot 1 expiring, slot 4 moves to slot 1 and 4 remain.
      p = pool_[--alive_];
      continue;
    }
    // A landed particle lies still but keeps ageing, so it still expires.
    if (!p.landed) {
      p.velocity.y -= settings.gravity * dt;
      Vec2 next = p.position + p.velocity * dt;
      Land(p, next);
      p.position = next;
      p.rotation += p.rotationSpeed * dt;
    }
    ++i;
  }
}

void ParticleSystem::Land(Particle& particle, Vec2& next) const {
  for (const Ref<SceneObject>& plane : planes_) {
    const SceneObject* object = plane.Get();
    if (object == nullptr) continue;
    float ground = object->Position().y;
    if (particle.position.y >= ground && next.y < ground) {
      next.y = ground;
      particle.velocity = {};
      particle.rotationSpeed = 0;
      particle.landed = true;
      return;
    }
  }
}

// With a looping duration of 1, time 0.9 and a step of 0.3, this emits for 0.9 to 1, then for 0 to
// 0.2, and keeps 0.2. Later pieces include their start so that bursts at 0 fire in each cycle; the
// first excludes it, as the previous step already covered that instant.
void ParticleSystem::Advance(double dt) {
  double duration = std::max(settings.duration, kShortestCycle);
  double from = time_;
  double to = time_ + dt;
  bool fromIncluded = false;
  while (to >= duration) {
    EmitBetween(from, duration, fromIncluded);
    if (!settings.looping) {
      time_ = duration;
      emitting_ = false;
      return;
    }
    to -= duration;
    from = 0;
    fromIncluded = true;
  }
  EmitBetween(from, to, fromIncluded);
  time_ = to;
}

void ParticleSystem::EmitBetween(double from, double to, bool fromIncluded) {
  for (const ParticleBurst& burst : settings.bursts) {
    bool started = fromIncluded ? burst.time >= from : burst.time > from;
    if (started && burst.time <= to) Emit(burst.count);
  }
  // The fraction carries over: at 10 per second, a step of 0.25 s makes 2.5, emits 2 and leaves
  // 0.5, so the next such step emits 3.
  pendingRate_ += std::max(0.0f, settings.rate) * (to - from);
  // The margin absorbs the rounding of many small frame steps (10 per second over 60 frames is 10, not 9).
  const double due = std::floor(pendingRate_ + 1e-4);
  pendingRate_ -= due;
  // No more than the pool holds: a huge rate must not overflow the count.
  Emit(static_cast<int>(std::min(due, static_cast<double>(pool_.size()))));
}

void ParticleSystem::Emit(int count) {
  // Particles that find no free slot are lost, not postponed.
  count = std::min(count, static_cast<int>(pool_.size()) - alive_);
  if (count <= 0) return;
  Vec2 origin = Owner()->Position().xy();
  float turn = Owner()->EulerAngles().z;
  for (int i = 0; i < count; ++i) {
    Particle& p = pool_[alive_++];
    // Uniform over the disc: the square root keeps the centre from crowding.
    float radius = settings.shapeRadius * std::sqrt(Random::Value());
    float around = Random::Range(0.0f, 2 * kPi);
    // The spread is centred on the direction: 90 with a spread of 30 gives 75 to 105, before the
    // object's turn.
    float heading =
        (settings.direction + turn + Random::Range(-settings.spread / 2, settings.spread / 2)) * kDegToRad;
    float speed = Pick(settings.speed);
    p.position = origin + Vec2{std::cos(around), std::sin(around)} * radius;
    p.velocity = Vec2{std::cos(heading), std::sin(heading)} * speed;
    p.rotation = 0;
    p.rotationSpeed = Pick(settings.rotationSpeed);
    p.startSize = Pick(settings.size);
    p.age = 0;
    p.lifetime = Pick(settings.lifetime);
    p.landed = false;
  }
}

void ParticleSystem::Draw(DrawContext& context) {
  Sprite* sprite = settings.sprite;
  Rect local{-0.5f, -0.5f, 1, 1};
  if (sprite != nullptr && sprite->canvasSize.x > 0 && sprite->canvasSize.y > 0) {
    Vec2 c = sprite->canvasSize;
    float longer = std::max(c.x, c.y);
    // Scales the longer side to 1 around the centre: a 200 by 100 canvas becomes 1 by 0.5,
    // starting at (-0.5, -0.25).
    local = {-0.5f * c.x / longer, -0.5f * c.y / longer, c.x / longer, c.y / longer};
  }
  for (int i = 0; i < alive_; ++i) {
    const Particle& p = pool_[i];
    // A lifetime of zero counts as fully aged, which avoids dividing by it.
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    float size = p.startSize * Lerp(1.0f, settings.sizeEnd, t);
    Color color = Lerp(settings.colorStart, settings.colorEnd, t);
    Affine2 world = Affine2::Compose(p.position, p.rotation, {size, size});
    if (sprite != nullptr) {
      context.DrawSprite(*sprite, world, local, color);
    } else {
      context.FillRect(world, local, color);
    }
  }
}

}  // namespace engine
