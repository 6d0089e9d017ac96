#pragma once

#include <string>
#include <utility>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_device.h"

namespace engine {

/// One player channel: a named sound with its clip, mixer group, volume, pitch and loop
/// flag. Playing restarts it from the beginning. The device must outlive the channel.
class AudioChannel {
 public:
  AudioChannel(AudioDevice& device, std::string name);
  ~AudioChannel();
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  /// The name the recorder reports.
  const std::string& Name() const { return name; }
  void SetName(std::string newName) { name = std::move(newName); }

  void SetClip(AudioClip clip);
  const AudioClip& Clip() const { return clip; }
  void SetGroup(MixerGroup group);
  MixerGroup Group() const { return group; }
  void SetVolume(float volume);
  float Volume() const { return volume; }
  /// Playback speed, which moves the sound's pitch and length together (2: an octave up,
  /// half as long). Takes effect from the next Play.
  void SetPitch(float pitch);
  float Pitch() const { return pitch; }
  /// Takes effect from the next Play.
  void SetLoop(bool loop);
  bool Loop() const { return loop; }

  /// Starts from the beginning, cutting a playback that is still going.
  void Play();
  void Stop();
  void Pause();
  /// Goes on from where Pause left off; does nothing unless paused.
  void Resume();

  bool IsPlaying() const { return state == State::Playing; }
  bool IsPaused() const { return state == State::Paused; }
  /// Seconds into the clip.
  double Time() const { return time; }

 private:
  friend class AudioDevice;

  enum class State { Stopped, Playing, Paused };

  void Advance(double dt);
  void ApplyVolume() const;
  bool HasOutput() const;

  AudioDevice& device;
  std::string name;
  int mixerChannel;
  AudioClip clip;
  AudioClip played;  // clip at the pitch, made at Play
  bool playedIsStale = true;
  MixerGroup group = MixerGroup::Effects;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool looping = false;
  State state = State::Stopped;
  double time = 0.0;
};

}  // namespace engine
