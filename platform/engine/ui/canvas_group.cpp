/*
 * Multiplies the group's clamped alpha into the context, then restores the saved value: 0.5 inside
 * 0.5 draws at 0.25.
 */
#include "platform/engine/ui/canvas_group.h"

#include <algorithm>

#include "platform/engine/render/draw_context.h"

namespace engine {

void CanvasGroup::Begin(DrawContext& context) {
  outerAlpha_ = context.alpha;
  context.alpha *= std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroup::End(DrawContext& context) {
  context.alpha = outerAlpha_;
}

}  // namespace engine
