/*
 * Shows a dialog when GameManager reports that an ad failed to load, and hides it on the close
 * button. Layer and dialog are separate objects that are switched together.
 */
#include "game/menu/popup_panel.h"

#include "game/common/do_tween_manager.h"
#include "game/core/game_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"

using JVT::Common::DOTweenManager;

namespace {

constexpr float kOpeningScale = 0.8f;
constexpr float kOpeningSeconds = 0.25f;

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void PopupPanel::OnCreate() {
  Listen(GameManager::OnLoadAdsFail, &PopupPanel::ShowLoadAdsFailPopup);
}

void PopupPanel::OnStart() {
  SetShown(popupPanel, false);
  SetShown(loadAdsFailDialog, false);
  if (loadAdsFailCloseButton) Listen(loadAdsFailCloseButton->onClick, &PopupPanel::HideLoadAdsFailPopup);
}

void PopupPanel::ShowLoadAdsFailPopup() {
  SetShown(popupPanel, true);
  if (engine::SceneObject* layer = popupPanel.Get()) {
    engine::Ref<engine::SceneObject> target = layer;
    // The zero-length tween sets the starting scale of 0.8, and its completion grows the layer to
    // 1. The captured Ref is tested again because the layer may be gone by then.
    DOTweenManager::TweenScale(layer, kOpeningScale, 0.0f).OnComplete([target] {
      if (target)
        DOTweenManager::TweenScale(target.Get(), 1.0f, kOpeningSeconds).SetEase(tween::Ease::OutBack);
    });
  }
  SetShown(loadAdsFailDialog, true);
}

void PopupPanel::HideLoadAdsFailPopup() {
  SetShown(popupPanel, false);
  SetShown(loadAdsFailDialog, false);
}
