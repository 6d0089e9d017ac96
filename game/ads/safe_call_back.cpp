#include "game/ads/safe_call_back.h"

#include <utility>

namespace JVT::Ads {

void SafeCallBack::DelayCallback(float delayTime, std::function<void()> callback) {
  if (!callback) return;
  if (delayTime == 0) {
    SafeCallback(std::move(callback));
    return;
  }
  StartRoutine(IEDelayCallback(delayTime, std::move(callback)));
}

void SafeCallBack::OnUpdate() {
  // The lock is held for one removal only, never while a callback runs: a callback may
  // queue another, which then runs in this same drain.
  std::function<void()> callback;
  while (TakeOldest(callback)) {
    if (callback) callback();
  }
}

void SafeCallBack::SafeCallback(std::function<void()> callback) {
  if (!callback) return;
  std::lock_guard<std::mutex> guard(safeCallbackLock);
  safeCallback.push_back(std::move(callback));
}

engine::Routine SafeCallBack::IEDelayCallback(float delayTime, std::function<void()> callback) {
  co_await engine::Wait::RealSeconds(delayTime);
  if (callback) callback();
}

bool SafeCallBack::TakeOldest(std::function<void()>& callback) {
  std::lock_guard<std::mutex> guard(safeCallbackLock);
  if (safeCallback.empty()) return false;
  callback = std::move(safeCallback.front());
  safeCallback.pop_front();
  return true;
}

}  // namespace JVT::Ads
