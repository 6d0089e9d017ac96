#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

/// Arranges the active children of a UI object: in a row (each child keeps its
/// size; the row's width fits them when fitWidth) or in a grid of fixed cells,
/// row by row from the top left, the whole centred in the object's rectangle.
class LayoutGroup : public Cloneable<LayoutGroup> {
 public:
  enum class Kind { Row, Grid };
  Kind kind = Kind::Row;
  float spacing = 20;
  float paddingLeft = 0, paddingRight = 0;
  bool fitWidth = true;      // Row: the object's width follows its children
  Vec2 cellSize{200, 200};   // Grid
  int columns = 4;           // Grid
  Vec2 gridSpacing{40, 40};  // Grid

  void Arrange();
  void OnLateUpdate() override { Arrange(); }
  void OnEnable() override { Arrange(); }
};

}  // namespace engine
