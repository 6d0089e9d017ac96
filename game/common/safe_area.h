#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace JVT::Common {

/// Fits the UI rectangle of its object to the screen's safe area, once, when created. A
/// side whose flag is off keeps its anchor. An object without a UI rectangle is removed.
class SafeArea : public engine::Cloneable<SafeArea> {
 public:
  bool applyTop = true;
  bool applyBot = true;
  bool applyRight = true;
  bool applyLeft = true;

  engine::SceneObject* Panel() const { return panel.Get(); }
  /// The safe area last applied, in screen pixels; all 0 until then.
  const engine::Rect& LastSafeArea() const { return lastSafeArea; }

  void OnCreate() override;

 protected:
  virtual void ReportMissingRect() const;

 private:
  void ApplySafeArea(const engine::Rect& safeArea);

  engine::Ref<engine::SceneObject> panel;
  engine::Rect lastSafeArea;
};

}  // namespace JVT::Common
