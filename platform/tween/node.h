#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"
#include "platform/tween/property_box.h"

namespace tween::detail {

inline constexpr uint32_t kNoParent = UINT32_MAX;

/// A slot index with the generation it was handed out under.
struct NodeRef {
  uint32_t index = 0;
  uint32_t generation = 0;
};

/// A step of a sequence: a tween or sequence it drives, or a callback.
struct SequenceChild {
  double start = 0;
  NodeRef node;
  std::function<void()> callback;
  bool fired = false;
};

struct Callbacks {
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;
  std::function<void()> onComplete;
  std::function<void()> onKill;
};

struct NodeExtras {
  uint32_t index = 0;
  /// The sequence this is a step of.
  uint32_t parent = kNoParent;
  int loopIndex = 0;
  int loops = 1;
  double delay = 0;
  /// One loop's length (a sequence: its steps' span).
  double duration = 0;
  uint64_t target = 0;
  /// A sequence's playhead over its steps; below 0 before the first step.
  double contentPosition = -1;
  /// Where the last placed step starts, for Join.
  double lastStart = 0;
  EaseCurve curve;
  Callbacks callbacks;
  /// A sequence's steps, sorted by start.
  std::vector<SequenceChild> children;
};

enum class NodeState : uint8_t { Free, Alive, Dead };
enum class NodeKind : uint8_t { Tween, Sequence };

/// A pooled tween or sequence. The first cache line holds what the frame loop reads for a
/// tween moving on inside its loop, the second its property; the rest is touched rarely.
struct alignas(64) Node {
  uint32_t generation = 1;
  NodeState state = NodeState::Free;
  NodeKind kind = NodeKind::Tween;
  LoopType loopType = LoopType::Restart;
  bool started = false;
  bool completed = false;
  bool paused = false;
  bool realTime = false;
  /// A step of a sequence: driven by it, never by the frame loop.
  bool inSequence = false;
  /// Mirrors of "onUpdate is set" and "target is set", kept on the first line.
  bool hasUpdateCallback = false;
  bool hasTarget = false;
  /// The frame loop's quick path for a tween inside its current loop: progress
  /// t = (time - loopStart) * inverseDuration while t stays below quickLimit (< 0: not
  /// known yet), played backwards in a yoyo's odd loops, plus progressOffset.
  bool reversedLoop = false;
  /// Every tween holds a property (an interval one that sets nothing); a sequence none.
  bool hasProperty = false;
  float quickLimit = -1;
  float progressOffset = 0;
  /// The slot's rarely touched part, kept apart so the pool's hot part stays small.
  NodeExtras* extras = nullptr;
  /// The ease; null when a custom curve (in extras) is used instead.
  EaseFunction easeFunction = nullptr;
  /// Own clock, delay included: advanced by the frame for a free tween, set by its sequence otherwise.
  double time = 0;
  double loopStart = 0;
  double inverseDuration = 0;

  PropertyBox property;

  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node() { ReleaseProperty(); }

  bool IsAlive() const { return state == NodeState::Alive; }
  /// The animated property; null for a sequence.
  Property* GetProperty() { return hasProperty ? &property.Get() : nullptr; }
  template <typename P, typename... Args>
  void MakeProperty(Args&&... args) {
    ReleaseProperty();
    property.Emplace<P>(std::forward<Args>(args)...);
    hasProperty = true;
  }
  void MakeEmptyProperty() {
    ReleaseProperty();
    property.EmplaceNothing();
    hasProperty = true;
  }
  void ReleaseProperty() {
    if (hasProperty) property.Destroy();
    hasProperty = false;
  }
};

static_assert(sizeof(Node) == 128, "a slot is two cache lines: the quick path's and the property's");

}  // namespace tween::detail
