#include "platform/engine/core/input.h"

#include <algorithm>

namespace engine {

bool Input::KeyDown(const std::string& key) {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::FeedPointerDown(Vec2 position) {
  pendingPointer_.push_back({PendingPointer::Kind::Down, position});
}
void Input::FeedPointerMove(Vec2 position) {
  pendingPointer_.push_back({PendingPointer::Kind::Move, position});
}
void Input::FeedPointerUp(Vec2 position) {
  pendingPointer_.push_back({PendingPointer::Kind::Up, position});
}
void Input::FeedKey(const std::string& key) {
  pendingKeys_.push_back(key);
}

void Input::FeedTouch(int fingerId, Vec2 position, TouchPhase phase) {
  // With multi-touch off only the first finger down counts, until it is lifted.
  if (!multiTouch_) {
    if (phase == TouchPhase::Began && primaryFinger_ < 0) primaryFinger_ = fingerId;
    if (fingerId != primaryFinger_) return;
    if (phase == TouchPhase::Ended) primaryFinger_ = -1;
  }
  pendingTouches_.push_back({fingerId, position, phase});
  if (phase == TouchPhase::Began) FeedPointerDown(position);
  if (phase == TouchPhase::Moved) FeedPointerMove(position);
  if (phase == TouchPhase::Ended) FeedPointerUp(position);
}

void Input::BeginFrame() {
  pointerDown_ = false;
  pointerUp_ = false;
  // A press and a release fed between two frames both count: the press in this
  // frame, and the release is kept for the next, so a quick tap is never lost.
  size_t consumed = 0;
  for (const auto& p : pendingPointer_) {
    if (p.kind == PendingPointer::Kind::Down) {
      if (pointerDown_ || pointerUp_) break;
      pointerDown_ = true;
      pointerHeld_ = true;
    } else if (p.kind == PendingPointer::Kind::Up) {
      if (pointerDown_) break;
      pointerUp_ = pointerHeld_;
      pointerHeld_ = false;
    }
    pointerPosition_ = p.position;
    ++consumed;
  }
  pendingPointer_.erase(pendingPointer_.begin(),
                        pendingPointer_.begin() + static_cast<std::ptrdiff_t>(consumed));

  // Touches: ended ones leave, moved ones become stationary unless moved again.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
  for (const auto& p : pendingTouches_) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == p.fingerId; });
    if (it == touches_.end()) {
      touches_.push_back(p);
    } else {
      it->position = p.position;
      it->phase = p.phase;
    }
  }
  pendingTouches_.clear();

  keysDown_.swap(pendingKeys_);
  pendingKeys_.clear();
}

void Input::Reset() {
  pointerDown_ = pointerHeld_ = pointerUp_ = false;
  pointerPosition_ = {};
  multiTouch_ = true;
  touches_.clear();
  pendingTouches_.clear();
  pendingPointer_.clear();
  keysDown_.clear();
  pendingKeys_.clear();
  primaryFinger_ = -1;
}

}  // namespace engine
