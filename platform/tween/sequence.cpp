/*
 * Builds a sequence's timeline by turning each call into a start time for TweenManager to place:
 * the current end, the last step's start or a given time. Each method resolves the handle first
 * and does nothing when that yields null.
 */
#include "platform/tween/sequence.h"

#include <algorithm>

#include "platform/tween/tween_manager.h"

namespace tween {

using detail::Node;

Sequence& Sequence::Append(Tween step) {
  if (Node* node = Resolve()) manager->Place(*node, node->extras->duration, step);
  return *this;
}

Sequence& Sequence::Join(Tween step) {
  if (Node* node = Resolve()) manager->Place(*node, node->extras->lastStart, step);
  return *this;
}

Sequence& Sequence::Insert(double at, Tween step) {
  if (Node* node = Resolve()) manager->Place(*node, at, step);
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
  Node* node = Resolve();
  // Only the end moves: after 2 seconds of steps, an interval of 0.5 makes the next Append start
  // at 2.5, while Join still uses the last step's start.
  if (node && !node->started) node->extras->duration += std::max(0.0, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
  Node* node = Resolve();
  if (!node || node->started) return *this;
  seconds = std::max(0.0, seconds);
  // An equal shift keeps the steps sorted by start.
  for (detail::SequenceChild& step : node->extras->children) step.start += seconds;
  node->extras->duration += seconds;
  node->extras->lastStart += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (Node* node = Resolve()) manager->PlaceCallback(*node, node->extras->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> callback) {
  if (Node* node = Resolve()) manager->PlaceCallback(*node, at, std::move(callback));
  return *this;
}

}  // namespace tween
