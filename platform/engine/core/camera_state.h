#pragma once

// The cameras alive, in creation order, held by the engine context. Engine-internal.
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/ref.h"

namespace engine {

struct CameraState {
  std::vector<Ref<Camera>> cameras;
};

}  // namespace engine
