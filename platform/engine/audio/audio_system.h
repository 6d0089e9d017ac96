#pragma once

#include "platform/engine/audio/audio_device.h"

namespace engine {

/// The engine context's audio device and the frame step that moves its channels.
class AudioSystem {
 public:
  /// Opens the device: silent when headless (and when no output can be opened).
  static void Start(bool headless);
  /// Moves every channel on real time at the start of each frame, so sounds go on while
  /// the game's time scale is 0.
  static void Install();
  static void Shutdown();
  static AudioDevice& Device();
};

}  // namespace engine
