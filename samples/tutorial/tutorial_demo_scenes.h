#pragma once

#include <array>

namespace engine {
class SceneObject;
}

/// The tutorial framework's five demo screens, "Demo 1" to "Demo 5": a tap hint, a hint that
/// follows a moving button, drag and swipe hints, the focus mask and the spin arrows. Each
/// has Pimbo beside it and a way back to the engine's demo.
class TutorialDemoScenes {
 public:
  static constexpr std::array<const char*, 5> kNames = {"Demo 1", "Demo 2", "Demo 3", "Demo 4", "Demo 5"};

  static void Register();
  /// A column of five numbered buttons at the canvas's right edge, one per demo screen.
  static void AddLinks(engine::SceneObject* canvas);
};
