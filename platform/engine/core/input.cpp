/*
 * The Feed calls only queue raw pointer, touch and key changes; nothing the game reads changes
 * until BeginFrame turns the queues into this frame's state. Everything lives in the InputState of
 * the current engine context, so a context has to be current before a call. BeginFrame belongs
 * once at the start of a frame, ahead of the queries.
 */
#include "platform/engine/core/input.h"

#include <algorithm>

#include "platform/engine/core/input_state.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

using PendingPointer = InputState::PendingPointer;

InputState& State() {
  return *EngineContext::Current().input;
}

}  // namespace

bool Input::PointerDown() {
  return State().pointerDown;
}
bool Input::PointerHeld() {
  return State().pointerHeld;
}
bool Input::PointerUp() {
  return State().pointerUp;
}
Vec2 Input::PointerPosition() {
  return State().pointerPosition;
}
// The reference leads into the live state, and the next BeginFrame edits that vector in place, so
// copy the touches to keep them beyond the frame.
const std::vector<Touch>& Input::Touches() {
  return State().touches;
}
bool Input::AnyKeyDown() {
  return !State().keysDown.empty();
}
bool Input::MultiTouchEnabled() {
  return State().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
  State().multiTouch = enabled;
}

bool Input::KeyDown(const std::string& key) {
  const auto& keys = State().keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::FeedPointerDown(Vec2 position) {
  State().pendingPointer.push_back({PendingPointer::Kind::Down, position});
}
void Input::FeedPointerMove(Vec2 position) {
  State().pendingPointer.push_back({PendingPointer::Kind::Move, position});
}
void Input::FeedPointerUp(Vec2 position) {
  State().pendingPointer.push_back({PendingPointer::Kind::Up, position});
}
void Input::FeedKey(const std::string& key) {
  State().pendingKeys.push_back(key);
}

void Input::FeedTouch(int fingerId, Vec2 position, TouchPhase phase) {
  InputState& state = State();
  // With multi-touch off only the first finger down counts, until it is lifted.
  if (!state.multiTouch) {
    // Minus one stands for no finger, so finger ids must not be negative. If finger 3 begins,
    // finger 5 is ignored until 3 ends, and even then 5 counts only after a new Began.
    if (phase == TouchPhase::Began && state.primaryFinger < 0) state.primaryFinger = fingerId;
    if (fingerId != state.primaryFinger) return;
    // Cleared after the check above, so the lifting finger's own Ended event still gets through to
    // the queues.
    if (phase == TouchPhase::Ended) state.primaryFinger = -1;
  }
  state.pendingTouches.push_back({fingerId, position, phase});
  if (phase == TouchPhase::Began) FeedPointerDown(position);
  if (phase == TouchPhase::Moved) FeedPointerMove(position);
  if (phase == TouchPhase::Ended) FeedPointerUp(position);
}

void Input::BeginFrame() {
  InputState& state = State();
  state.pointerDown = false;
  state.pointerUp = false;
  // A press and a release fed between two frames both count: the press in this
  // frame, and the release is kept for the next, so a quick tap is never lost.
  size_t consumed = 0;
  for (const auto& p : state.pendingPointer) {
    if (p.kind == PendingPointer::Kind::Down) {
      // A press waits if this frame already has a press or a release. Down, Up, Down fed at once
      // takes three frames: the first Down, then the Up, then the second Down.
      if (state.pointerDown || state.pointerUp) break;
      state.pointerDown = true;
      state.pointerHeld = true;
    } else if (p.kind == PendingPointer::Kind::Up) {
      if (state.pointerDown) break;
      // An Up with no press before it reports no release.
      state.pointerUp = state.pointerHeld;
      state.pointerHeld = false;
    }
    // Moves never stop the loop, so several in one frame collapse and the last consumed event sets
    // the position.
    state.pointerPosition = p.position;
    ++consumed;
  }
  state.pendingPointer.erase(state.pendingPointer.begin(),
                             state.pendingPointer.begin() + static_cast<std::ptrdiff_t>(consumed));

  // Touches: ended ones leave, moved ones become stationary unless moved again.
  auto& touches = state.touches;
  std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  // This has to come before the pending touches are applied, or it would overwrite their new
  // phases.
  for (auto& t : touches) t.phase = TouchPhase::Stationary;
  for (const auto& p : state.pendingTouches) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == p.fingerId; });
    if (it == touches.end()) {
      touches.push_back(p);
    } else {
      it->position = p.position;
      it->phase = p.phase;
    }
  }
  state.pendingTouches.clear();

  // The swap publishes the queued keys and leaves last frame's in pendingKeys, which is why that
  // is cleared next.
  state.keysDown.swap(state.pendingKeys);
  state.pendingKeys.clear();
}

}  // namespace engine
