#pragma once

#include "platform/engine/render/drawable.h"

namespace engine {

/// Fades a UI subtree: alphas multiply down the hierarchy. With blocksRaycasts off
/// the subtree lets touches through; with interactable off its buttons ignore them.
class CanvasGroup : public Cloneable<CanvasGroup, DrawModifier> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  void Begin(DrawContext& context) override;
  void End(DrawContext& context) override;

 private:
  float outerAlpha_ = 1;
};

}  // namespace engine
