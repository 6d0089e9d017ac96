/*
 * Sets the hit-test alpha threshold of the image on the same object at creation, and logs a
 * warning when there is none.
 */
#include "game/common/alpha_hit.h"

#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/image.h"

namespace JVT::Common {

void AlphaHit::OnCreate() {
  auto* image = GetComponent<engine::Image>();
  if (!image) {
    engine::Log::Warning("AlphaHit: '" + Owner()->name + "' has no image to let touches through");
    return;
  }
  image->alphaHitTestMinimumThreshold = kAlphaThreshold;
}

}  // namespace JVT::Common
