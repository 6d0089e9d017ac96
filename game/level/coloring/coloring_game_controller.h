#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine
namespace scratch {
class EraseProgress;
class ScratchCard;
class ScratchCardManager;
}  // namespace scratch

/// Colouring: the child rubs the grey cover off the level's picture; three quarters
/// rubbed off ends the step.
class ColoringGameController : public engine::Component {
 public:
  /// The share of the cover that must be rubbed off.
  static constexpr float kFinishProgress = 0.75f;

  /// Root of the step; its image shows the colour picture beneath the cover.
  engine::Ref<engine::SceneObject> coloringGO;
  engine::Ref<scratch::ScratchCardManager> scratchCardManager;
  engine::Ref<scratch::ScratchCard> scratchCard;
  engine::Ref<scratch::EraseProgress> eraseProgress;
  /// Carries the cover picture.
  engine::Ref<engine::Image> scratchCardImage;

  void OnCreate() override;
  void OnStart() override;

  void ShowColoringGameplay();
  void OnEraseProgress(float progress);

 private:
  void SetUpPictures();

  // The reporter the listener was added to, so it is removed from the same one.
  engine::Ref<scratch::EraseProgress> listenedProgress;
};
