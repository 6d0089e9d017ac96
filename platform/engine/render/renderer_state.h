#pragma once

// The renderer's state, held by the engine context. Engine-internal.
#include <cstdint>
#include <filesystem>
#include <unordered_set>

#include "platform/engine/render/backend/render_device.h"
#include "platform/engine/render/draw_list.h"
#include "platform/engine/render/picture_reader.h"

namespace engine {

class Texture;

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
  // Frames recorded, drawn or not: the clock by which unused pictures are let go.
  uint64_t recordedFrames = 0;
  // Pictures read from files that have a copy on the device, which they can read again.
  std::unordered_set<Texture*> fileTextures;
  PictureReader pictures;
};

}  // namespace engine
