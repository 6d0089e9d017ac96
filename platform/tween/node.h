#pragma once

#include <cstdint>
#include <functional>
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

enum class NodeState : uint8_t { Free, Alive, Dead };
enum class NodeKind : uint8_t { Tween, Sequence };

/// A pooled tween or sequence. The fields the frame loop reads come first.
struct Node {
  uint32_t index = 0;
  uint32_t generation = 1;
  NodeState state = NodeState::Free;
  NodeKind kind = NodeKind::Tween;
  bool started = false;
  bool completed = false;
  bool paused = false;
  bool realTime = false;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  int loopIndex = 0;
  uint32_t parent = kNoParent;
  double delay = 0;
  double duration = 0;
  /// Own clock, delay included: advanced by the frame for a free tween, set by its sequence otherwise.
  double time = 0;
  uint64_t target = 0;
  PropertyBox property;

  EaseCurve curve;
  Callbacks callbacks;

  std::vector<SequenceChild> children;
  double contentPosition = -1;
  double lastStart = 0;

  bool IsAlive() const { return state == NodeState::Alive; }
};

}  // namespace tween::detail
