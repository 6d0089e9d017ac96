#pragma once

#include "platform/engine/core/component.h"

/// Shrinks its UI object, keeping its proportions, so that its rectangle fits inside its
/// parent's with `margin` canvas units to spare on each side, and never grows it: a card
/// laid out for a wide window stays whole in a narrow one, and follows a resized window.
class FitInParent : public engine::Cloneable<FitInParent> {
 public:
  float margin = 20;

  void OnLateUpdate() override;
};
