#pragma once

// The renderer's state, held by the engine context. Engine-internal.
#include <cstdint>
#include <filesystem>

#include "platform/engine/render/backend/render_device.h"
#include "platform/engine/render/draw_list.h"

namespace engine {

struct RendererState {
  RenderDevice device;
  // Counts the devices opened and closed: a texture made for an earlier one leaves its copy alone.
  uint64_t generation = 0;
  std::filesystem::path pendingScreenshot;
  bool drawOnRequestOnly = false;
  // This frame's drawing calls and the last drawn frame's, which the device's picture shows.
  DrawList frame;
  DrawList shown;
  // The picture on the device is not the shown list's (just opened, resized, uncovered).
  bool wholeNext = true;
  bool hidden = false;
  uint64_t drawnFrames = 0;
};

}  // namespace engine
