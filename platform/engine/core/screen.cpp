/*
 * Reads and writes the pixel size kept in the current engine context, so a size set here shows in
 * the next read.
 */
#include "platform/engine/core/screen.h"

#include "platform/engine/core/screen_state.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

ScreenState& State() {
  return *EngineContext::Current().screen;
}

}  // namespace

int Screen::Width() {
  return State().width;
}

int Screen::Height() {
  return State().height;
}

float Screen::Aspect() {
  const ScreenState& state = State();
  return state.height > 0 ? static_cast<float>(state.width) / static_cast<float>(state.height) : 1.0f;
}

// Sizes below 1 become 1: a request for 0 x 600 is stored as 1 x 600.
void Screen::SetSize(int width, int height) {
  ScreenState& state = State();
  state.width = width > 0 ? width : 1;
  state.height = height > 0 ? height : 1;
}

Rect Screen::SafeArea() {
  const ScreenState& state = State();
  return {0, 0, static_cast<float>(state.width), static_cast<float>(state.height)};
}

}  // namespace engine
