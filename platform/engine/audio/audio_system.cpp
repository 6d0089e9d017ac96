/*
 * Opens, advances and closes the audio device held by the current engine context.
 */
#include "platform/engine/audio/audio_system.h"

#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {

void AudioSystem::Start(bool headless) {
  Device().Open(headless ? AudioOutput::Silent : AudioOutput::Speakers);
}

void AudioSystem::Install() {
  // The device is looked up anew each frame, so the step follows whichever context is current.
  World::AddSystem(FrameStage::AfterInput, [] { Device().Update(Time::UnscaledDeltaTime()); });
}

void AudioSystem::Shutdown() {
  Device().Close();
}

AudioDevice& AudioSystem::Device() {
  return *EngineContext::Current().audio;
}

}  // namespace engine
