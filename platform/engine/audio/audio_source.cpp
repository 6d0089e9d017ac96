/*
 * Ties one channel of the shared device to a component's life, naming it at creation and stopping
 * it on disable.
 */
#include "platform/engine/audio/audio_source.h"

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/scene_object.h"

namespace engine {

AudioSource::AudioSource() : channel(AudioSystem::Device(), "") {}

void AudioSource::OnCreate() {
  if (channel.Name().empty()) channel.SetName(Owner()->name);
}

void AudioSource::OnDisable() {
  channel.Stop();
}

}  // namespace engine
