#include "platform/engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#include "platform/engine/audio/audio_channel.h"
#include "platform/engine/audio/backend/alsa_messages.h"
#include "platform/engine/core/log.h"

namespace engine {
namespace {

// SDL_mixer has one output per process; a second device would share its channels.
bool speakersTaken = false;

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;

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
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); playing silently");
    return false;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    Log::Warning(std::string("Audio: OGG clips are not available (") + Mix_GetError() + ")");
  }
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
    Log::Warning(std::string("Audio: cannot open the audio output (") + Mix_GetError() +
                 "); playing silently");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  speakersOpen = true;
  speakersTaken = true;
  ApplyChannelCount();
  for (AudioChannel* channel : channels) channel->ApplyVolume();
  return true;
}

void AudioDevice::Close() {
  if (!speakersOpen) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  speakersOpen = false;
  speakersTaken = false;
}

void AudioDevice::Update(double dt) {
  for (AudioChannel* channel : channels) channel->Advance(dt);
}

void AudioDevice::SetGroupVolume(MixerGroup group, float volume) {
  groupVolumes[static_cast<std::size_t>(group)] = std::clamp(volume, 0.0f, 1.0f);
  for (AudioChannel* channel : channels) {
    if (channel->Group() == group) channel->ApplyVolume();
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
  std::erase(pausedByPauseAll, channel);
  if (speakersOpen) Mix_HaltChannel(channel->mixerChannel);
  freeChannels.push_back(channel->mixerChannel);
}

void AudioDevice::Record(AudioEventKind kind, const std::string& name) const {
  if (recorder) recorder(AudioEvent{kind, name, clock ? clock() : 0.0});
}

void AudioDevice::ApplyChannelCount() const {
  if (speakersOpen) Mix_AllocateChannels(std::max(channelCount, 1));
}

}  // namespace engine
