/*
 * Shows and hides a dark mask with one hole over a target. Execute centres the hole on the target,
 * works out its size in canvas units and sets it at once or tweens it; UnFocus fades the mask out.
 * Each change of the hole must be followed by UpdateOutSize, since the panels around it do not
 * follow by themselves. Both paths finish in Release, which lifts the touch block and calls back.
 */
#include "game/tutorial/focus_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/common/do_tween_manager.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/canvas_group.h"

namespace JVT::Tutorial {
namespace {

using Common::DOTweenManager;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kAnimSeconds = 0.25f;
// The hole starts this much wider and taller than it ends, and closes in.
constexpr float kOpening = 200;

void SetSizeOf(const engine::Ref<SceneObject>& panel, Vec2 size) {
  if (SceneObject* o = panel.Get()) o->Rect().sizeDelta = size;
}

Vec3 WorldCentre(const SceneObject& target) {
  Vec2 corners[4];
  target.WorldCorners(corners);
  // Corners 0 and 2 are opposite, so their mean is the centre even of a rotated target, wherever
  // its pivot lies.
  Vec2 middle = (corners[0] + corners[2]) * 0.5f;
  return {middle.x, middle.y, 0};
}

}  // namespace

void FocusController::SetPosition(Vec3 worldPos) {
  if (SceneObject* hole = center.Get()) hole->SetPosition({worldPos.x, worldPos.y, 0});
  UpdateOutSize();
}

void FocusController::SetSize(Vec2 size) {
  SetSizeOf(center, size);
  UpdateOutSize();
}

void FocusController::UpdateOutSize() {
  SceneObject* canvas = parentCanvas.Get();
  SceneObject* hole = center.Get();
  if (!canvas || !hole) return;
  engine::Rect screen = canvas->LocalRect();
  Vec2 offset = hole->Rect().anchoredPosition;
  Vec2 size = hole->Rect().sizeDelta;
  // Each margin is half the canvas, shifted by the hole's offset, less half the hole. Canvas width
  // 1000, offset 100 and hole width 200 give 500 on the left and 300 on the right, which with the
  // hole make 1000. A hole reaching past an edge gives 0 there instead of a negative size.
  float l = std::max(screen.width / 2 + offset.x - size.x / 2, 0.0f);
  float r = std::max(screen.width / 2 - offset.x - size.x / 2, 0.0f);
  float b = std::max(screen.height / 2 + offset.y - size.y / 2, 0.0f);
  float t = std::max(screen.height / 2 - offset.y - size.y / 2, 0.0f);
  SetSizeOf(bottomLeft, {l, b});
  SetSizeOf(bottomRight, {r, b});
  SetSizeOf(topLeft, {l, t});
  SetSizeOf(topRight, {r, t});
  SetSizeOf(left, {l, size.y});
  SetSizeOf(right, {r, size.y});
  SetSizeOf(top, {size.x, t});
  SetSizeOf(bottom, {size.x, b});
}

void FocusController::Execute(SceneObject* target, float alpha, bool hasAnim,
                              std::function<void()> onComplete, float expand) {
  SceneObject* canvas = parentCanvas.Get();
  if (!target || !target->HasRect() || !canvas || !center) {
    engine::Log::Error("FocusController: nothing to focus on, or the mask is incomplete");
    // The callback runs even on failure, so a caller waiting for it is not left hanging.
    if (onComplete) onComplete();
    return;
  }
  if (SceneObject* block = blockPanel.Get()) block->SetActive(true);
  SetPosition(WorldCentre(*target));
  // Tweens left from an earlier focus or fade would go on changing the same alpha and size.
  DOTweenManager::KillAllTween(canvasGroup.Get());
  DOTweenManager::KillAllTween(center.Get());
  // The target's size as the screen shows it, in this canvas's units: its own canvas may be
  // scaled otherwise, and the target itself may be scaled.
  Vec2 corners[4];
  target->WorldCorners(corners);
  Vec3 unit = canvas->LossyScale();
  // Corners 0 to 3 span the width and 0 to 1 the height; hypot keeps the lengths right when the
  // target is rotated. An edge of 3 world units at canvas scale 0.01 is 300 canvas units.
  Vec2 targetSize{std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y) / unit.x,
                  std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y) / unit.y};
  Vec2 focused{targetSize.x + expand, targetSize.y + expand};
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!hasAnim) {
    if (group) group->alpha = alpha;
    SetSize(focused);
    Release(onComplete);
    return;
  }
  if (group) DOTweenManager::TweenChangeAlphaCanvasGroup(group, 0.0f, alpha, kAnimSeconds);
  // The opening is added to the bare target size, without expand: a target 300 wide with expand 40
  // goes from 500 to 340.
  Vec2 opened{targetSize.x + kOpening, targetSize.y + kOpening};
  DOTweenManager::TweenSizeDelta(center.Get(), opened, focused, kAnimSeconds)
      .OnUpdate([this] { UpdateOutSize(); })
      .OnComplete([this, onComplete = std::move(onComplete)] {
        UpdateOutSize();
        Release(onComplete);
      });
  // Lays the panels out now, without waiting for the tween's first update.
  UpdateOutSize();
}

void FocusController::UnFocus(bool hasAnim, std::function<void()> onComplete) {
  engine::CanvasGroup* group = canvasGroup.Get();
  DOTweenManager::KillAllTween(group);
  // Without a canvas group there is nothing to fade, so the callback comes at once.
  if (!hasAnim || !group) {
    if (group) group->alpha = 0;
    Release(onComplete);
    return;
  }
  if (SceneObject* block = blockPanel.Get()) block->SetActive(true);
  DOTweenManager::TweenChangeAlphaCanvasGroup(group, 0.0f, kAnimSeconds)
      .OnComplete([this, onComplete = std::move(onComplete)] { Release(onComplete); });
}

void FocusController::Release(const std::function<void()>& onComplete) {
  // The block is lifted before the callback, so a callback that starts another focus can switch it
  // on again and have it stay on.
  if (SceneObject* block = blockPanel.Get()) block->SetActive(false);
  if (onComplete) onComplete();
}

}  // namespace JVT::Tutorial
