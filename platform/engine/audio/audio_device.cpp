/*
 * Keeps the attached channels and their mixer numbers, and reaches MixerOutput only while this
 * device holds the speakers. A channel joins through Attach, is moved on by Update with or without
 * speakers, and leaves through Detach. Group volumes also decide which events reach the recorder.
 */
#include "platform/engine/audio/audio_device.h"

#include <algorithm>
#include <string>

#include "platform/engine/audio/audio_channel.h"
#include "platform/engine/audio/backend/alsa_messages.h"
#include "platform/engine/audio/backend/mixer_output.h"
#include "platform/engine/core/log.h"

namespace engine {
namespace {

// The mixer has one output per process; a second device would share its channels.
bool speakersTaken = false;

}  // namespace

AudioDevice::~AudioDevice() {
  Close();
}

bool AudioDevice::Open(AudioOutput output) {
  if (output == AudioOutput::Silent) {
    Close();
    return true;
  }
  if (speakersOpen) return true;
  if (speakersTaken) {
    Log::Warning("Audio: the speakers are already in use by another device; playing silently");
    return false;
  }
  AlsaMessages::SendToLog();
  if (std::string why; !MixerOutput::Open(why)) {
    Log::Warning("Audio: " + why + "; playing silently");
    return false;
  }
  speakersOpen = true;
  speakersTaken = true;
  // ApplyChannelCount does nothing until speakersOpen is set, so the flag comes first. Channels
  // attached while silent then get their mixer channels, and after that their volumes.
  ApplyChannelCount();
  for (AudioChannel* channel : channels) channel->ApplyVolume();
  return true;
}

void AudioDevice::Close() {
  // A device without the speakers stops here, so destroying it cannot clear speakersTaken for the
  // device that holds them.
  if (!speakersOpen) return;
  MixerOutput::Close();
  speakersOpen = false;
  speakersTaken = false;
}

void AudioDevice::Update(double dt) {
  for (AudioChannel* channel : channels) channel->Advance(dt);
}

void AudioDevice::SetGroupVolume(MixerGroup group, float volume) {
  float& groupVolume = groupVolumes[static_cast<std::size_t>(group)];
  const bool wasSilent = groupVolume == 0.0f;
  groupVolume = std::clamp(volume, 0.0f, 1.0f);
  const bool silent = groupVolume == 0.0f;
  for (AudioChannel* channel : channels) {
    if (channel->Group() != group) continue;
    channel->ApplyVolume();
    // Only crossing zero is reported: 0.5 to 0 gives Pause, 0 to 0.3 gives Resume, 0.5 to 0.2
    // gives nothing.
    if (wasSilent != silent && channel->IsPlaying()) {
      AudioEventKind heard = silent ? AudioEventKind::Pause : AudioEventKind::Resume;
      // Record would drop the Pause, as the group's volume is already 0 here.
      if (recorder) recorder(AudioEvent{heard, channel->Name(), clock ? clock() : 0.0});
    }
  }
}

float AudioDevice::GroupVolume(MixerGroup group) const {
  return groupVolumes[static_cast<std::size_t>(group)];
}

void AudioDevice::PauseAll() {
  for (AudioChannel* channel : channels) {
    if (!channel->IsPlaying()) continue;
    channel->Pause();
    pausedByPauseAll.push_back(channel);
  }
}

void AudioDevice::ResumeAll() {
  // Only what is still paused: a sound stopped or restarted meanwhile keeps its new state.
  std::vector<AudioChannel*> resumed = std::move(pausedByPauseAll);
  pausedByPauseAll.clear();
  for (AudioChannel* channel : resumed) channel->Resume();
}

void AudioDevice::SetRecorder(Recorder newRecorder, Clock newClock) {
  recorder = std::move(newRecorder);
  clock = std::move(newClock);
}

// Returns the channel's mixer number, reusing freed ones first: with 0, 1 and 2 handed out and 1
// detached, the next call returns 1 and channelCount stays 3.
int AudioDevice::Attach(AudioChannel* channel) {
  channels.push_back(channel);
  if (!freeChannels.empty()) {
    const int reused = freeChannels.back();
    freeChannels.pop_back();
    return reused;
  }
  ++channelCount;
  ApplyChannelCount();
  return channelCount - 1;
}

void AudioDevice::Detach(AudioChannel* channel) {
  std::erase(channels, channel);
  // Otherwise ResumeAll would call a channel that has left.
  std::erase(pausedByPauseAll, channel);
  // Halted before its number is freed, so the next owner does not inherit the sound.
  if (speakersOpen) MixerOutput::Halt(channel->mixerChannel);
  freeChannels.push_back(channel->mixerChannel);
}

void AudioDevice::Record(AudioEventKind kind, const AudioChannel& channel) const {
  if (recorder && GroupVolume(channel.Group()) > 0.0f)
    recorder(AudioEvent{kind, channel.Name(), clock ? clock() : 0.0});
}

void AudioDevice::ApplyChannelCount() const {
  if (speakersOpen) MixerOutput::AllocateChannels(std::max(channelCount, 1));
}

}  // namespace engine
