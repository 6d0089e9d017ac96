#pragma once

// The renderer's state, held by the engine context. Engine-internal.
#include <cstdint>
#include <filesystem>

#include "platform/engine/render/backend/render_device.h"

namespace engine {

struct RendererState {
  RenderDevice device;
  // Counts the devices opened and closed: a texture made for an earlier one leaves its copy alone.
  uint64_t generation = 0;
  std::filesystem::path pendingScreenshot;
  bool drawOnRequestOnly = false;
};

}  // namespace engine
