#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"

namespace tween {

class TweenManager;
namespace detail {
struct Node;
}

/// What tweens and sequences share: a small value handle (manager, slot, generation).
/// Once what it names has ended, the handle reads as inactive and its setters do
/// nothing; a default-made handle is such a handle from the start. A handle must not
/// outlive its manager. Setters chain: tween.SetEase(Ease::OutBack).SetDelay(1).
template <typename Self>
class TimelineHandle {
 public:
  TimelineHandle() = default;

  /// True until it completes or is killed (a step of a sequence lives as long as its sequence).
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;
  /// Seconds played past the delay; within the current loop when includeLoops is false.
  double Elapsed(bool includeLoops = true) const;
  /// Seconds of all loops (infinity when endless), or of one loop; the delay is not counted.
  double Duration(bool includeLoops = true) const;

  Self& SetEase(Ease ease);
  Self& SetEase(EaseCurve curve);
  /// Timing setters (delay, loops) only act before the tween starts and before it joins a sequence.
  Self& SetDelay(double seconds);
  /// count -1 loops without end; inside a sequence an endless tween plays once.
  Self& SetLoops(int count, LoopType type = LoopType::Restart);
  /// Real (unscaled) time when true, game time otherwise.
  Self& SetUpdate(bool realTime);
  /// Ties it to a target; it is killed quietly once the manager's liveness check says the target is gone.
  Self& SetTarget(uint64_t targetId);

  Self& OnStart(std::function<void()> callback);
  Self& OnUpdate(std::function<void()> callback);
  /// After each loop, the last one included.
  Self& OnStepComplete(std::function<void()> callback);
  Self& OnComplete(std::function<void()> callback);
  /// When it ends for any reason but a dead target: completion or a kill.
  Self& OnKill(std::function<void()> callback);

  Self& Pause();
  Self& Play();
  /// Ends it; with complete, it first jumps to its end value and calls its complete callbacks.
  void Kill(bool complete = false);
  /// Jumps to the end (an endless loop ends after the current loop), completes and ends.
  void Complete();

  bool operator==(const TimelineHandle&) const = default;

 protected:
  TimelineHandle(TweenManager* manager, uint32_t index, uint32_t generation)
      : manager(manager), index(index), generation(generation) {}
  detail::Node* Resolve() const;
  Self& Me() { return static_cast<Self&>(*this); }

  TweenManager* manager = nullptr;
  uint32_t index = 0;
  uint32_t generation = 0;

  friend class TweenManager;
};

}  // namespace tween
