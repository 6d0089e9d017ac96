/*
 * Places the active children that have a rectangle, along one row or in centred grid cells, by
 * writing their anchors and anchored positions. Arrange collects them in child order, then takes
 * one of the two branches, and keeps nothing between calls. Since it runs on enabling and at each
 * late update, a position set on such a child by hand is overwritten.
 */
#include "platform/engine/ui/layout_group.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/scene_object.h"

namespace engine {

void LayoutGroup::Arrange() {
  SceneObject* o = Owner();
  if (!o->HasRect()) return;
  std::vector<SceneObject*> items;
  for (SceneObject* child : o->Children()) {
    if (child->ActiveSelf() && child->HasRect()) items.push_back(child);
  }
  if (kind == Kind::Row) {
    float width = paddingLeft + paddingRight;
    // Spacing goes between items only: three items 100 wide with spacing 20 need 340 plus the
    // padding.
    for (size_t i = 0; i < items.size(); ++i) width += items[i]->Rect().sizeDelta.x + (i ? spacing : 0);
    if (fitWidth) {
      // Grow from the left edge: the pivot stays where it is, so a scroll view's content extends rightwards.
      o->Rect().sizeDelta.x = width;
    }
    float x = paddingLeft;
    for (SceneObject* item : items) {
      RectTransform& r = item->Rect();
      r.anchorMin = r.anchorMax = {0, 0.5f};
      r.anchoredPosition = {x + r.sizeDelta.x * r.pivot.x, 0};
      x += r.sizeDelta.x + spacing;
    }
    return;
  }
  const int cols = std::max(1, columns);
  const int count = static_cast<int>(items.size());
  const int rows = (count + cols - 1) / cols;
  for (int i = 0; i < count; ++i) {
    int row = i / cols, col = i % cols;
    // A short last row is centred by itself: six items in four columns leave two, so with the
    // default sizes it is 2 * 200 + 40 = 440 wide and starts at -220.
    int inRow = std::min(cols, count - row * cols);
    float rowWidth = static_cast<float>(inRow) * cellSize.x + static_cast<float>(inRow - 1) * gridSpacing.x;
    float gridHeight = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * gridSpacing.y;
    RectTransform& r = items[static_cast<size_t>(i)]->Rect();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.sizeDelta = cellSize;
    float x = -rowWidth / 2 + static_cast<float>(col) * (cellSize.x + gridSpacing.x) + cellSize.x * r.pivot.x;
    float y = gridHeight / 2 - static_cast<float>(row) * (cellSize.y + gridSpacing.y) -
              cellSize.y * (1 - r.pivot.y);
    r.anchoredPosition = {x, y};
  }
}

}  // namespace engine
