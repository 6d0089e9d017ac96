#pragma once

#include <array>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"
#include "platform/tween/sequence.h"

namespace engine {
class Image;
class ParticleSystem;
class SceneObject;
}  // namespace engine
namespace AnimationSheet {
class SpriteSheetSO;
}
class Theme;

/// The level's opening over the whole screen: the mascot walks through the theme's
/// scrolling landscape, jumps for joy, and the level's picture card waits for a tap that
/// uncovers connect-the-dots. The first level entered from the menu adds the vehicle's
/// landing and the mascot's jump out of it. The whole opening is one tween sequence.
class LevelIntroManager : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> introPanel;
  /// The background layers, moved as one.
  engine::Ref<engine::SceneObject> introBackgroundGroupGO;
  std::array<engine::Ref<engine::Image>, 2> introBackground;
  /// The level's picture card, with its button and its animation.
  engine::Ref<engine::Image> introPuzzleImage;
  engine::Ref<engine::Image> introVerhicleImage;
  engine::Ref<engine::Image> introPimboImage;
  engine::Ref<engine::SceneObject> verhicleParticleTrans;
  /// Where the vehicle's particles land in the theme "Animals".
  engine::Ref<engine::SceneObject> groundTrans;
  engine::Ref<engine::ParticleSystem> sparkleParticle;
  AnimationSheet::SpriteSheetSO* rocketSheet = nullptr;
  /// The mascot's next animation.
  AnimationSheet::SpriteSheetSO* pimboSheet = nullptr;
  Theme* theme = nullptr;
  engine::RoutineHandle PimboAnimCorou;
  engine::RoutineHandle RocketAnimCorou;
  tween::Sequence IntroSequence;

  /// Builds and starts the opening, full or short by the session's flag.
  void ShowIntro();
  /// The card was tapped: the panel grows and goes.
  void ShowGameplay();
  /// Stops the opening where it stands.
  void StopIntro();

  void OnCreate() override;
  void OnStart() override;

 private:
  void AppendFullIntro(engine::Vec3 pimboStart);
  void AppendShortIntro(engine::Vec3 pimboStart);
  /// The walk while the landscape scrolls by, then the happy jump and the idle.
  void AppendWalkAndCheer(float pimboEndX, float backgroundEndX);
  void PlayPimbo(AnimationSheet::SpriteSheetSO* sheet, int passes);
  void StopPimbo();
};
