#pragma once

/// A scene that shows what the engine does: sprites with a tween, a button with an
/// animation clip, a mask, a scratch card, particles, a radial fill, faded pictures and
/// wrapped rich text, and links to the tutorial's demo screens (registered with it); the key A
/// opens the older rewarded-ad prompt. The engine's automation tests play it.
class DemoScene {
 public:
  static constexpr const char* kName = "Demo";
  static void Register();
};
