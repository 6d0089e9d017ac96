#pragma once

#include <string>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_device.h"
#include "platform/engine/core/ref.h"

namespace engine {
class AudioSource;
}

/// One named sound of the game and the player channel made for it.
struct Sound {
  std::string name;
  engine::AudioClip clip;
  engine::MixerGroup output = engine::MixerGroup::Effects;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  /// A voice (the mascot's cheer, a spoken prompt): no two voices ever speak at once.
  bool voice = false;
  /// Made when the manager is created; not part of the content.
  engine::Ref<engine::AudioSource> source;
};
