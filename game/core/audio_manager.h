#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/sound.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

/// Plays the game's music and effects by name, one channel per sound, so playing a
/// sound again restarts it. Kept across scene loads, so the music goes on when the scene
/// changes; the first manager created stays and later ones remove themselves.
class AudioManager : public engine::Component {
 public:
  static AudioManager* Instance() { return instance.Get(); }

  std::vector<Sound> sounds;

  /// The sounds listed in the content's Sounds/sounds.json; an entry that cannot be read
  /// is logged and left out, a missing list gives none.
  static std::vector<Sound> LoadSounds();

  /// From the beginning, cutting a playback that is still going.
  void Play(std::string_view name);
  void Stop(std::string_view name);
  void Pause(std::string_view name);
  void StopAll();
  /// Speaks a voice line (a sound named by its words, on the effects group): at once, or as
  /// soon as the voice speaking now has finished. A line already speaking or waiting is not
  /// queued again, so a child tapping the question over and over hears it once at a time.
  void Say(std::string_view line);
  bool IsPlaying(std::string_view name) const;

  /// Whether the parents let the group be heard: on until switched off, kept in the
  /// preference store under MixerGroupKey.
  static bool IsGroupOn(engine::MixerGroup group);
  /// Silences the group or lets it be heard again, at once and at every later start.
  static void SetGroupOn(engine::MixerGroup group, bool on);
  static std::string_view MixerGroupKey(engine::MixerGroup group);

  static void PlayMainMenuBGM();
  static void StopMainMenuBGM();
  static void PlayGameplayBGM();
  static void StopGameplayBGM();
  static void PlayButtonSFX();
  static void PlayCameraSFX();
  static void PlayBreakSFX();
  static void PlayRocketSFX();
  static void PlayHoorayVoice();
  static void PlayDrumSFX();
  static void PlayJumpSFX();
  static void PlayClearGameSFX();
  static void PlayCorrectSFX();
  /// Say on the manager; quiet before there is one.
  static void SayVoiceLine(std::string_view line);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  /// The first sound of that name with a channel, or null after the warning.
  engine::AudioSource* Find(std::string_view name);
  static void ApplyGroupSettings();
  static void PlayOnInstance(std::string_view name);
  static void StopOnInstance(std::string_view name);
  /// A voice is speaking, or paused in the middle of its words.
  bool VoiceBusy() const;
  const Sound* Named(std::string_view name) const;

  /// Voice lines waiting for the one speaking, oldest first.
  std::deque<std::string> waitingLines;

  // Weak, so a world torn down between tests leaves no dangling instance.
  static inline engine::Ref<AudioManager> instance;
};
