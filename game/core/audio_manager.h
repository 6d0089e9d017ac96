#pragma once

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

  void OnCreate() override;

 private:
  /// The first sound of that name with a channel, or null after the warning.
  engine::AudioSource* Find(std::string_view name);
  static void ApplyGroupSettings();
  static void PlayOnInstance(std::string_view name);
  static void StopOnInstance(std::string_view name);

  // Weak, so a world torn down between tests leaves no dangling instance.
  static inline engine::Ref<AudioManager> instance;
};
