#pragma once

/// A scene that shows what the engine draws: sprites, UI pictures, text, a mask, a
/// tween. It stands in until the game's own scenes exist, and the engine's
/// automation tests play it.
class DemoScene {
 public:
  static constexpr const char* kName = "Demo";
  static void Register();
};
