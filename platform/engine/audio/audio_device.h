#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AudioChannel;

/// The mixer group a channel plays through; each group has its own volume.
enum class MixerGroup { Music, Effects };

enum class AudioOutput {
  Speakers,  ///< the system's audio device (falls back to silent when it cannot be opened)
  Silent,    ///< no device at all; playback is tracked on the clock only (headless runs, tests)
};

enum class AudioEventKind { Play, Stop, Pause, Resume };

/// What the recorder hears: a channel's name, what happened to it and when.
struct AudioEvent {
  AudioEventKind kind;
  std::string name;
  double time;
};

/// Owns the audio output and keeps every channel's playback state. Playback state is
/// advanced by Update on the caller's clock in both modes, so whether a sound is
/// playing never depends on the audio thread: a headless run reports what a windowed
/// run would. Main thread only.
class AudioDevice {
 public:
  using Recorder = std::function<void(const AudioEvent&)>;
  using Clock = std::function<double()>;

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Switches to the given output. Returns false (and stays silent) when speakers were
  /// asked for and could not be opened. Clips are loaded for the output open at the time.
  bool Open(AudioOutput output);
  void Close();
  /// True unless speakers are open; channels still play, stop and end on the clock.
  bool IsSilent() const { return !speakersOpen; }

  /// Advances every playing channel by dt seconds of real (unscaled) time.
  void Update(double dt);

  void SetGroupVolume(MixerGroup group, float volume);
  float GroupVolume(MixerGroup group) const;

  /// Pauses every playing channel; ResumeAll later resumes exactly those.
  void PauseAll();
  void ResumeAll();

  /// Every play, and every stop, pause and resume that changes a channel's state, goes to
  /// the recorder stamped with clock(). A sound that runs out on its own is not reported.
  /// The recorder hears what can be heard: nothing of a group whose volume is 0, and a
  /// group going silent or coming back is heard as its playing channels pausing or resuming.
  void SetRecorder(Recorder recorder, Clock clock);

 private:
  friend class AudioChannel;

  int Attach(AudioChannel* channel);
  void Detach(AudioChannel* channel);
  void Record(AudioEventKind kind, const AudioChannel& channel) const;
  void ApplyChannelCount() const;

  bool speakersOpen = false;
  std::vector<AudioChannel*> channels;
  std::vector<int> freeChannels;
  int channelCount = 0;
  std::vector<AudioChannel*> pausedByPauseAll;
  std::array<float, 2> groupVolumes{1.0f, 1.0f};
  Recorder recorder;
  Clock clock;
};

}  // namespace engine
