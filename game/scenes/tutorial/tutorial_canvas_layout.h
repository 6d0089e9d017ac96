#pragma once

namespace engine {
class SceneObject;
}

/// The screen template "Tutorial Canvas" that the tutorial manager makes itself from: the focus
/// mask beneath, the hand's particles, the pointer hand (the skeleton Skeletons/Hand) and the
/// spin arrow on top.
class TutorialCanvasLayout {
 public:
  /// Registers the template among the packaged screens.
  static void Register();
  static engine::SceneObject* Build(engine::SceneObject* parent);
};
