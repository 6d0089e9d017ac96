/*
 * Keeps a channel's playback state and clock, and mirrors them to a mixer channel when the device
 * has an output. On a silent device state, time and recorded events change the same way; only the
 * MixerOutput calls are skipped. Changing the clip or pitch marks the pitched copy stale, and the
 * next Play rebuilds it.
 */
#include "platform/engine/audio/audio_channel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/audio/backend/mixer_output.h"

namespace engine {
// Attach receives this before the members declared after mixerChannel are initialised, so it must
// not read them.
AudioChannel::AudioChannel(AudioDevice& device, std::string name)
    : device(device), name(std::move(name)), mixerChannel(device.Attach(this)) {}

AudioChannel::~AudioChannel() {
  device.Detach(this);
}

// Ends playback without recording a Stop event. played still holds the old sound until the next
// Play replaces it.
void AudioChannel::SetClip(AudioClip newClip) {
  if (HasOutput()) MixerOutput::Halt(mixerChannel);
  state = State::Stopped;
  time = 0.0;
  clip = std::move(newClip);
  playedIsStale = true;
}

void AudioChannel::SetGroup(MixerGroup newGroup) {
  group = newGroup;
  ApplyVolume();
}

void AudioChannel::SetVolume(float newVolume) {
  volume = std::clamp(newVolume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioChannel::SetPitch(float newPitch) {
  pitch = newPitch;
  playedIsStale = true;
}

void AudioChannel::SetLoop(bool newLoop) {
  loop = newLoop;
}

void AudioChannel::Play() {
  state = State::Playing;
  time = 0.0;
  looping = loop;
  // Halting first also clears a pause left on the mixer channel, and lets go of the
  // samples before the pitched copy is replaced.
  if (HasOutput()) MixerOutput::Halt(mixerChannel);
  if (playedIsStale) {
    played = clip.Pitched(pitch);
    playedIsStale = false;
  }
  if (HasOutput() && played.Sound() != nullptr) MixerOutput::Play(mixerChannel, played.Sound(), looping);
  device.Record(AudioEventKind::Play, *this);
}

void AudioChannel::Stop() {
  if (state == State::Stopped) return;
  state = State::Stopped;
  time = 0.0;
  if (HasOutput()) MixerOutput::Halt(mixerChannel);
  device.Record(AudioEventKind::Stop, *this);
}

void AudioChannel::Pause() {
  if (state != State::Playing) return;
  state = State::Paused;
  if (HasOutput()) MixerOutput::Pause(mixerChannel);
  device.Record(AudioEventKind::Pause, *this);
}

void AudioChannel::Resume() {
  if (state != State::Paused) return;
  state = State::Playing;
  if (HasOutput()) MixerOutput::Resume(mixerChannel);
  device.Record(AudioEventKind::Resume, *this);
}

// Time is measured against the pitched copy, so a 3 second clip at pitch 2 ends after 1.5. Running
// out records no Stop event.
void AudioChannel::Advance(double dt) {
  if (state != State::Playing) return;
  time += dt;
  const double duration = played.Duration();
  if (time < duration) return;
  if (looping) {
    // Keeps the overshoot, 3.5 becoming 0.5 with a duration of 3. A zero duration is kept away
    // from fmod, which would return NaN.
    time = duration > 0.0 ? std::fmod(time, duration) : 0.0;
    return;
  }
  // The clock decides when a sound is over, so the mixer channel is cut even if the output lags.
  state = State::Stopped;
  time = 0.0;
  if (HasOutput()) MixerOutput::Halt(mixerChannel);
}

void AudioChannel::ApplyVolume() const {
  if (!HasOutput()) return;
  const float mixed = volume * device.GroupVolume(group);
  MixerOutput::SetVolume(mixerChannel, mixed);
}

bool AudioChannel::HasOutput() const {
  return !device.IsSilent();
}

}  // namespace engine
