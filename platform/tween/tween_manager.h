#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/tween/jump_property.h"
#include "platform/tween/node.h"
#include "platform/tween/random_source.h"
#include "platform/tween/sequence.h"
#include "platform/tween/shake_pattern.h"
#include "platform/tween/shake_property.h"
#include "platform/tween/tween.h"
#include "platform/tween/value_property.h"

namespace tween {

/// Owns and drives every tween and sequence. The engine calls Update once per frame;
/// Instance() is the manager the engine runs (its engine context installs it), and tests of
/// this library alone make their own.
///
/// Timing: a tween reads its start value when it starts (after its delay), and completes
/// on the update at which its time reaches its duration. A zero-duration tween completes
/// at its first update; like every tween, it does nothing before then.
/// Callbacks may create and kill tweens, the running one included: a killed slot is
/// recycled only once no update or kill is in progress. Pools are reserved up front and grow
/// when full; once tweens exist, Update allocates nothing.
class TweenManager {
 public:
  struct Capacity {
    size_t tweens = 500;
    size_t sequences = 50;
  };

  TweenManager() : TweenManager(Capacity{}) {}
  explicit TweenManager(Capacity capacity);
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  /// The installed manager; stops the program, naming the rule, when none is installed.
  static TweenManager& Instance();
  /// Makes `manager` the one Instance() returns; null leaves none installed.
  static void SetInstance(TweenManager* manager);

  /// Tweens what getter reads to `end` over `duration` seconds, writing through setter.
  /// Any value with +, - and * float works, and any RGBA colour (see ValueTraits).
  template <typename Getter, typename Setter, typename T = std::decay_t<std::invoke_result_t<Getter&>>>
  Tween To(Getter getter, Setter setter, std::type_identity_t<T> end, double duration) {
    detail::Node& node = Allocate(detail::NodeKind::Tween, duration);
    node.MakeProperty<ValueProperty<T, Getter, Setter>>(std::move(getter), std::move(setter), std::move(end));
    return MakeTween(node);
  }

  /// Shakes a three-component value around its start, `strength` per axis, ending exactly
  /// where it started. Linear ease unless set otherwise.
  template <typename Getter, typename Setter, typename T = std::decay_t<std::invoke_result_t<Getter&>>>
  Tween Shake(Getter getter, Setter setter, double duration, const std::type_identity_t<T>& strength,
              ShakeSettings settings = {}) {
    return MakeShake<T>(std::move(getter), std::move(setter), duration, {strength.x, strength.y, strength.z},
                        settings);
  }

  /// The same strength on every axis.
  template <typename Getter, typename Setter, typename T = std::decay_t<std::invoke_result_t<Getter&>>>
  Tween Shake(Getter getter, Setter setter, double duration, float strength, ShakeSettings settings = {}) {
    return MakeShake<T>(std::move(getter), std::move(setter), duration, {strength, strength, strength},
                        settings);
  }

  /// Hops `jumps` times to `end`, each hop `power` high on y, landing exactly on `end`.
  /// Linear ease unless set otherwise.
  template <typename Getter, typename Setter, typename T = std::decay_t<std::invoke_result_t<Getter&>>>
  Tween Jump(Getter getter, Setter setter, std::type_identity_t<T> end, float power, int jumps,
             double duration) {
    detail::Node& node = Allocate(detail::NodeKind::Tween, duration);
    node.easeFunction = FunctionOf(Ease::Linear);
    node.MakeProperty<JumpProperty<T, Getter, Setter>>(std::move(getter), std::move(setter), std::move(end),
                                                       power, jumps);
    return MakeTween(node);
  }

  /// A tween of nothing: waits `duration` seconds (for OnComplete, or as a step of a sequence).
  Tween Interval(double duration);

  /// An empty sequence; it starts playing at the next update (linear ease by default).
  Sequence CreateSequence();

  /// Advances free-running tweens: game-time ones by deltaTime (already scaled by the
  /// game's time scale), real-time ones by unscaledDeltaTime.
  void Update(double deltaTime, double unscaledDeltaTime);

  /// Kills every tween and sequence; returns how many free-running ones there were.
  int KillAll(bool complete = false);
  /// Kills every tween and sequence that carries targetId; steps of a sequence are
  /// killed but never completed on their own. Returns how many were killed.
  int KillAll(uint64_t targetId, bool complete = false);
  /// Any integer target id (so KillAll(7) is not taken for KillAll(bool)).
  template <std::integral Id>
  requires(!std::same_as<Id, bool>) int KillAll(Id targetId, bool complete = false) {
    return KillAll(static_cast<uint64_t>(targetId), complete);
  }

  /// Installs the check that tells whether a target is still alive (none: all are).
  void SetTargetCheck(std::function<bool(uint64_t)> isAlive);

  /// Seeds the generator behind shakes.
  void Seed(uint64_t seed) { random.Seed(seed); }

  /// Tweens and sequences alive, steps of sequences included.
  size_t ActiveCount() const { return aliveCount; }

 private:
  template <typename Self>
  friend class TimelineHandle;
  friend class Sequence;

  static constexpr uint32_t kChunkSize = 256;

  template <typename T, typename Getter, typename Setter>
  Tween MakeShake(Getter getter, Setter setter, double duration, ShakeOffset strength,
                  const ShakeSettings& settings) {
    std::vector<ShakeOffset> points = MakeShakePattern(random, duration, strength, settings);
    detail::Node& node = Allocate(detail::NodeKind::Tween, duration);
    node.easeFunction = FunctionOf(Ease::Linear);
    node.MakeProperty<ShakeProperty<T, Getter, Setter>>(std::move(getter), std::move(setter),
                                                        std::move(points), settings.snapping);
    return MakeTween(node);
  }

  detail::Node& Allocate(detail::NodeKind kind, double duration);
  Tween MakeTween(const detail::Node& node) { return Tween(this, node.extras->index, node.generation); }
  detail::Node& At(uint32_t index) const { return chunks[index / kChunkSize][index % kChunkSize]; }
  detail::Node* Find(uint32_t index, uint32_t generation) const;
  void Grow();
  void FlushFreed();

  bool QuickStep(detail::Node& node, double time);
  void Goto(detail::Node& node, double time);
  void PrepareQuickStep(detail::Node& node);
  void Render(detail::Node& node, int loop, double position);
  void StartNextLoop(detail::Node& node);
  void GotoSteps(detail::Node& sequence, double position);
  void PlayStepsForward(detail::Node& sequence, double position);
  double NextBoundary(const detail::Node& sequence, double from, double to) const;
  void Rewind(detail::Node& node);
  float Progress(const detail::Node& node, double t) const;
  bool TargetAlive(const detail::Node& node) const;
  bool IsAncestor(const detail::Node& node, const detail::Node& of) const;

  void Kill(detail::Node& node, bool quiet);
  void Complete(detail::Node& node);

  void Place(detail::Node& sequence, double start, Tween step);
  void PlaceCallback(detail::Node& sequence, double start, std::function<void()> callback);

  std::vector<std::unique_ptr<detail::Node[]>> chunks;
  std::vector<std::unique_ptr<detail::NodeExtras[]>> extrasChunks;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> freed;
  /// A free-running tween or sequence, by address (slots never move) and generation.
  struct Root {
    detail::Node* node;
    uint32_t generation;
  };
  std::vector<Root> roots;
  bool rootsDirty = false;
  int busy = 0;
  size_t aliveCount = 0;
  std::function<bool(uint64_t)> targetCheck;
  RandomSource random;
};

}  // namespace tween
