/*
 * Turns handle calls into reads and writes on the manager's nodes. Every method looks the node up
 * afresh by slot and generation; when none is found, queries report false or zero and setters only
 * return the handle for chaining. Settings are plain field writes that take effect when the
 * manager next steps the node, while Kill and Complete go through the manager because they run
 * callbacks and give up slots.
 */
#include "platform/tween/timeline_handle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"

namespace tween {

using detail::Node;

template <typename Self>
Node* TimelineHandle<Self>::Resolve() const {
  return manager ? manager->Find(index, generation) : nullptr;
}

template <typename Self>
bool TimelineHandle<Self>::IsActive() const {
  return Resolve() != nullptr;
}

template <typename Self>
bool TimelineHandle<Self>::IsPlaying() const {
  const Node* node = Resolve();
  return node && !node->paused;
}

template <typename Self>
double TimelineHandle<Self>::Elapsed(bool includeLoops) const {
  const Node* node = Resolve();
  if (!node) return 0;
  const double played = std::max(0.0, node->time - node->extras->delay);
  if (includeLoops || node->extras->duration <= 0.0) return played;
  // Taking off the finished loops leaves the time within the current one: with 2 s loops, 5 s
  // played and loopIndex 2, this gives 1.
  return std::min(node->extras->duration, played - node->extras->loopIndex * node->extras->duration);
}

template <typename Self>
double TimelineHandle<Self>::Duration(bool includeLoops) const {
  const Node* node = Resolve();
  if (!node) return 0;
  if (!includeLoops) return node->extras->duration;
  if (node->extras->loops < 0) return std::numeric_limits<double>::infinity();
  return node->extras->loops * node->extras->duration;
}

template <typename Self>
Self& TimelineHandle<Self>::SetEase(Ease ease) {
  if (Node* node = Resolve()) {
    node->easeFunction = FunctionOf(ease);
    node->extras->curve = nullptr;
  }
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::SetEase(EaseCurve curve) {
  if (Node* node = Resolve()) {
    // The manager calls easeFunction when it is set and the curve only when it is null, so each
    // SetEase clears the other. An empty curve falls back to linear, which leaves something to
    // call.
    node->easeFunction = curve ? nullptr : FunctionOf(Ease::Linear);
    node->extras->curve = std::move(curve);
  }
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::SetDelay(double seconds) {
  Node* node = Resolve();
  if (node && !node->started && !node->inSequence) node->extras->delay = std::max(0.0, seconds);
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::SetLoops(int count, LoopType type) {
  Node* node = Resolve();
  if (node && !node->started && !node->inSequence) {
    // Any negative count becomes -1, the endless mark, and 0 becomes 1. The values stay fixed
    // after the start because the manager's loop arithmetic builds on them.
    node->extras->loops = count < 0 ? -1 : std::max(1, count);
    node->loopType = type;
  }
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::SetUpdate(bool realTime) {
  if (Node* node = Resolve()) node->realTime = realTime;
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::SetTarget(uint64_t targetId) {
  if (Node* node = Resolve()) {
    node->extras->target = targetId;
    node->hasTarget = targetId != 0;
  }
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::OnStart(std::function<void()> callback) {
  if (Node* node = Resolve()) node->extras->callbacks.onStart = std::move(callback);
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::OnUpdate(std::function<void()> callback) {
  if (Node* node = Resolve()) {
    // Must be read before the move empties the callback. The quick step tests only this flag and
    // then calls onUpdate unchecked, so the two have to change together.
    node->hasUpdateCallback = static_cast<bool>(callback);
    node->extras->callbacks.onUpdate = std::move(callback);
  }
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::OnStepComplete(std::function<void()> callback) {
  if (Node* node = Resolve()) node->extras->callbacks.onStepComplete = std::move(callback);
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::OnComplete(std::function<void()> callback) {
  if (Node* node = Resolve()) node->extras->callbacks.onComplete = std::move(callback);
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::OnKill(std::function<void()> callback) {
  if (Node* node = Resolve()) node->extras->callbacks.onKill = std::move(callback);
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::Pause() {
  if (Node* node = Resolve()) node->paused = true;
  return Me();
}

template <typename Self>
Self& TimelineHandle<Self>::Play() {
  if (Node* node = Resolve()) node->paused = false;
  return Me();
}

template <typename Self>
void TimelineHandle<Self>::Kill(bool complete) {
  Node* node = Resolve();
  if (!node) return;
  // A step cannot complete apart from its sequence, so for it this is a plain kill.
  if (complete && !node->inSequence) {
    manager->Complete(*node);
  } else {
    manager->Kill(*node, false);
  }
}

template <typename Self>
void TimelineHandle<Self>::Complete() {
  if (Node* node = Resolve()) manager->Complete(*node);
}

// The member bodies are in this file, so other files link against these two instantiations; a
// handle for another type needs its own line here.
template class TimelineHandle<Tween>;
template class TimelineHandle<Sequence>;

}  // namespace tween
