#pragma once

#include "platform/engine/core/component.h"

/// The start scene's way on: loads the main menu on its first frame, without a fade.
class FirstScene : public engine::Component {
 public:
  void OnStart() override;
};
