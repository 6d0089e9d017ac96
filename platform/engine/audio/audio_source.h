#pragma once

#include "platform/engine/audio/audio_channel.h"
#include "platform/engine/core/component.h"

namespace engine {

/// A scene object's player for one sound, on the program's audio device. The channel
/// takes the object's name unless it was given one. It falls silent when it is
/// disabled or its object is deactivated or destroyed.
class AudioSource : public Component {
 public:
  AudioSource();

  AudioChannel& Channel() { return channel; }
  const AudioChannel& Channel() const { return channel; }

  void OnCreate() override;
  void OnDisable() override;

 private:
  AudioChannel channel;
};

}  // namespace engine
