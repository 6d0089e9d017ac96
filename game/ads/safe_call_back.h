#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "platform/engine/core/component.h"
#include "platform/engine/core/routine.h"

namespace JVT::Ads {

/// Base of the ads managers whose outside SDK answers on threads of its own: it carries
/// callbacks from any thread onto the main loop, where they run in the order they came,
/// and runs callbacks after a delay in real time. Callbacks still waiting when the
/// component is destroyed never run.
class SafeCallBack : public engine::Component {
 public:
  /// Runs callback delayTime real seconds from now (they pass at time scale 0 too); a delay
  /// of exactly 0 queues it for this frame's drain or the next. Null is ignored. Main loop only.
  void DelayCallback(float delayTime, std::function<void()> callback);

  /// Drains the queue, callbacks queued meanwhile included; a derived manager that needs
  /// its own per-frame step calls this too.
  void OnUpdate() override;

 protected:
  SafeCallBack() = default;

  /// Queues callback for the main loop; null is ignored. Safe from any thread.
  void SafeCallback(std::function<void()> callback);

 private:
  engine::Routine IEDelayCallback(float delayTime, std::function<void()> callback);
  bool TakeOldest(std::function<void()>& callback);

  std::mutex safeCallbackLock;
  std::deque<std::function<void()>> safeCallback;
};

}  // namespace JVT::Ads
