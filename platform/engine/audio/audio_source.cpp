#include "platform/engine/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/core/log.h"

namespace engine {
namespace {

bool pitchWarned = false;

}  // namespace

AudioSource::AudioSource(AudioDevice& device, std::string name)
    : device(device), name(std::move(name)), channel(device.Attach(this)) {}

AudioSource::~AudioSource() {
  device.Detach(this);
}

void AudioSource::SetClip(AudioClip newClip) {
  if (HasChannel()) Mix_HaltChannel(channel);
  state = State::Stopped;
  time = 0.0;
  clip = std::move(newClip);
}

void AudioSource::SetGroup(MixerGroup newGroup) {
  group = newGroup;
  ApplyVolume();
}

void AudioSource::SetVolume(float newVolume) {
  volume = std::clamp(newVolume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetPitch(float newPitch) {
  pitch = newPitch;
  if (pitch != 1.0f && !pitchWarned) {
    pitchWarned = true;
    Log::Warning("Audio: pitch is not supported; '" + name + "' and every other sound play at pitch 1");
  }
}

void AudioSource::SetLoop(bool newLoop) {
  loop = newLoop;
}

void AudioSource::Play() {
  state = State::Playing;
  time = 0.0;
  looping = loop;
  if (HasChannel() && clip.Chunk() != nullptr) {
    // Halting first also clears a pause left on the channel.
    Mix_HaltChannel(channel);
    Mix_PlayChannel(channel, clip.Chunk(), looping ? -1 : 0);
  }
  device.Record(AudioEventKind::Play, name);
}

void AudioSource::Stop() {
  if (state == State::Stopped) return;
  state = State::Stopped;
  time = 0.0;
  if (HasChannel()) Mix_HaltChannel(channel);
  device.Record(AudioEventKind::Stop, name);
}

void AudioSource::Pause() {
  if (state != State::Playing) return;
  state = State::Paused;
  if (HasChannel()) Mix_Pause(channel);
  device.Record(AudioEventKind::Pause, name);
}

void AudioSource::Resume() {
  if (state != State::Paused) return;
  state = State::Playing;
  if (HasChannel()) Mix_Resume(channel);
  device.Record(AudioEventKind::Resume, name);
}

void AudioSource::Advance(double dt) {
  if (state != State::Playing) return;
  time += dt;
  const double duration = clip.Duration();
  if (time < duration) return;
  if (looping) {
    time = duration > 0.0 ? std::fmod(time, duration) : 0.0;
    return;
  }
  // The clock decides when a sound is over, so the channel is cut even if the output lags.
  state = State::Stopped;
  time = 0.0;
  if (HasChannel()) Mix_HaltChannel(channel);
}

void AudioSource::ApplyVolume() const {
  if (!HasChannel()) return;
  const float mixed = volume * device.GroupVolume(group);
  Mix_Volume(channel, static_cast<int>(std::lround(mixed * MIX_MAX_VOLUME)));
}

bool AudioSource::HasChannel() const {
  return !device.IsSilent();
}

}  // namespace engine
