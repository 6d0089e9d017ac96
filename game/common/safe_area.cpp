/*
 * Moves the anchors of a UI rectangle so that it stays within the part of the screen reported as
 * safe. OnCreate does this once and leaves the arithmetic to ApplySafeArea, which needs panel to
 * be set first.
 */
#include "game/common/safe_area.h"

#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"

namespace JVT::Common {

void SafeArea::OnCreate() {
  if (!Owner()->HasRect()) {
    ReportMissingRect();
    engine::World::Destroy(Owner());
    return;
  }
  panel = Owner();
  const engine::Rect safeArea = engine::Screen::SafeArea();
  // lastSafeArea starts as all 0, so a reported area of all 0 leaves the anchors alone.
  if (safeArea == lastSafeArea) return;
  ApplySafeArea(safeArea);
}

void SafeArea::ReportMissingRect() const {
  engine::Log::Error("Cannot apply the safe area: the object has no UI rectangle: " + Owner()->name);
}

void SafeArea::ApplySafeArea(const engine::Rect& safeArea) {
  lastSafeArea = safeArea;
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  engine::RectTransform& rect = panel->Rect();
  engine::Vec2 anchorMin = rect.anchorMin;
  engine::Vec2 anchorMax = rect.anchorMax;
  // Anchors are fractions of the whole: x = 100 on a screen 2000 pixels wide gives 0.05.
  if (applyLeft) anchorMin.x = safeArea.x / width;
  if (applyBot) anchorMin.y = safeArea.y / height;
  if (applyRight) anchorMax.x = safeArea.xMax() / width;
  if (applyTop) anchorMax.y = safeArea.yMax() / height;
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
}

}  // namespace JVT::Common
