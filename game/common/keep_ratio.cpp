/*
 * Sizes the owner from its content's proportions and the frame's current rectangle; later changes
 * to either show only at the next Resize().
 */
#include "game/common/keep_ratio.h"

#include "platform/engine/core/scene_object.h"

namespace JVT::Common {

engine::SceneObject* KeepRatio::RectTrans() const {
  return Owner();
}

void KeepRatio::OnStart() {
  if (playAwake) Resize();
}

void KeepRatio::Resize() {
  engine::SceneObject* frame = sampleRect.Get();
  if (!frame || size.x <= 0 || size.y <= 0) return;
  const engine::Rect sample = frame->LocalRect();
  const float W = sample.width, H = sample.height;
  if (W <= 0 || H <= 0) return;
  const float w = size.x, h = size.y;
  Mode fit = mode;
  // A 16 by 9 content in a 100 by 100 frame takes FullHeight here, about 178 by 100; FullObject
  // picks FullWidth instead, 100 by 56.25.
  if (mode == Mode::FullSample) fit = h / w > H / W ? Mode::FullWidth : Mode::FullHeight;
  if (mode == Mode::FullObject) fit = w / h > W / H ? Mode::FullWidth : Mode::FullHeight;
  engine::RectTransform& rect = Owner()->Rect();
  rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
  rect.sizeDelta = fit == Mode::FullWidth ? engine::Vec2{W, W * h / w} : engine::Vec2{H * w / h, H};
}

}  // namespace JVT::Common
