#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

/// Tells the player that no video could be loaded when a locked theme finds none ready.
class PopupPanel : public engine::Component {
 public:
  /// The popup layer (backdrop and frame); scaled as it opens.
  engine::Ref<engine::SceneObject> popupPanel;
  engine::Ref<engine::SceneObject> loadAdsFailDialog;
  engine::Ref<engine::Button> loadAdsFailCloseButton;

  void OnCreate() override;
  void OnStart() override;

  void ShowLoadAdsFailPopup();
  void HideLoadAdsFailPopup();
};
