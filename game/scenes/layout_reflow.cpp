/*
 * Attach stores the layout before its first Reflow because Reflow returns without one; later calls
 * run it only when either canvas dimension has changed.
 */
#include "game/scenes/layout_reflow.h"

#include <utility>

#include "game/scenes/scene_layout.h"
#include "platform/engine/core/scene_object.h"

void LayoutReflow::Attach(engine::SceneObject* host, Layout layout) {
  auto* reflow = host->AddComponent<LayoutReflow>();
  reflow->layout = std::move(layout);
  reflow->Reflow();
}

void LayoutReflow::Reflow() {
  const engine::Vec2 size = SceneLayout::CanvasSize();
  if (!layout || (size.x == laidOutFor.x && size.y == laidOutFor.y)) return;
  laidOutFor = size;
  layout(size);
}
