#include "game/core/audio_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/resources/file_reader.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/storage/prefs.h"

namespace {

bool OptionalNumber(const nlohmann::json& entry, std::string_view key) {
  auto found = entry.find(key);
  return found == entry.end() || found->is_number();
}

bool OptionalFlag(const nlohmann::json& entry, std::string_view key) {
  auto found = entry.find(key);
  return found == entry.end() || found->is_boolean();
}

Sound ReadSound(const nlohmann::json& entry) {
  const std::string output = entry.value("output", "effects");
  Sound sound;
  sound.name = entry["name"].get<std::string>();
  sound.clip =
      engine::AudioClip::Load(engine::AudioSystem::Device(),
                              (engine::Resources::ContentRoot() / AudioManager::ClipOf(entry)).string());
  sound.output = output == "music" ? engine::MixerGroup::Music : engine::MixerGroup::Effects;
  sound.volume = entry.value("volume", 1.0f);
  sound.pitch = entry.value("pitch", 1.0f);
  sound.loop = entry.value("loop", false);
  sound.voice = entry.value("voice", false);
  return sound;
}

}  // namespace

std::filesystem::path AudioManager::SoundListPath() {
  return engine::Resources::ContentRoot() / kSoundList;
}

std::optional<nlohmann::json> AudioManager::ReadSoundList(std::string& error) {
  std::optional<nlohmann::json> json = engine::FileReader::ReadJson(SoundListPath(), error);
  if (json && !json->is_array()) {
    error = "is not a JSON array of sounds";
    return std::nullopt;
  }
  return json;
}

bool AudioManager::IsSoundEntry(const nlohmann::json& entry) {
  if (!entry.is_object()) return false;
  auto name = entry.find("name"), clip = entry.find("clip"), output = entry.find("output");
  return name != entry.end() && name->is_string() && clip != entry.end() && clip->is_string() &&
         (output == entry.end() || *output == "music" || *output == "effects") &&
         OptionalFlag(entry, "loop") && OptionalFlag(entry, "voice") && OptionalNumber(entry, "volume") &&
         OptionalNumber(entry, "pitch");
}

std::string AudioManager::ClipOf(const nlohmann::json& entry) {
  return entry["clip"].get<std::string>();
}

std::vector<Sound> AudioManager::LoadSounds() {
  std::vector<Sound> list;
  std::string error;
  std::optional<nlohmann::json> json = ReadSoundList(error);
  if (!json) {
    engine::Log::Error("Sound list " + SoundListPath().string() + " " + error + "; the game plays silently");
    return list;
  }
  for (size_t i = 0; i < json->size(); ++i) {
    if (IsSoundEntry((*json)[i])) {
      list.push_back(ReadSound((*json)[i]));
    } else {
      engine::Log::Warning("Sound list entry " + std::to_string(i) + " " + std::string(kEntryRule));
    }
  }
  return list;
}

void AudioManager::OnCreate() {
  if (!instance) {
    instance = this;
    ApplyGroupSettings();
  } else {
    engine::World::Destroy(Owner());
  }
  Owner()->DontDestroyOnLoad();
  // A line still waiting when the screen changes belongs to the screen that is gone.
  Listen(engine::World::OnSceneLoaded(), [this](const std::string&) { waitingLines.clear(); });
  for (Sound& sound : sounds) {
    auto* source = Owner()->AddComponent<engine::AudioSource>();
    engine::AudioChannel& channel = source->Channel();
    channel.SetName(sound.name);
    channel.SetClip(sound.clip);
    channel.SetGroup(sound.output);
    channel.SetVolume(sound.volume);
    channel.SetPitch(sound.pitch);
    channel.SetLoop(sound.loop);
    sound.source = source;
  }
}

engine::AudioSource* AudioManager::Find(std::string_view name) {
  for (Sound& sound : sounds) {
    if (sound.name == name) return sound.source.Get();
  }
  engine::Log::Warning("Sound: " + std::string(name) + " not found!");
  return nullptr;
}

void AudioManager::Play(std::string_view name) {
  if (engine::AudioSource* source = Find(name)) source->Channel().Play();
}

void AudioManager::Stop(std::string_view name) {
  if (engine::AudioSource* source = Find(name)) source->Channel().Stop();
}

void AudioManager::Pause(std::string_view name) {
  if (engine::AudioSource* source = Find(name)) source->Channel().Pause();
}

void AudioManager::StopAll() {
  for (Sound& sound : sounds) {
    if (engine::AudioSource* source = sound.source.Get()) source->Channel().Stop();
  }
}

const Sound* AudioManager::Named(std::string_view name) const {
  for (const Sound& sound : sounds) {
    if (sound.name == name) return &sound;
  }
  return nullptr;
}

bool AudioManager::IsPlaying(std::string_view name) const {
  const Sound* sound = Named(name);
  const engine::AudioSource* source = sound ? sound->source.Get() : nullptr;
  return source && source->Channel().IsPlaying();
}

bool AudioManager::VoiceBusy() const {
  for (const Sound& sound : sounds) {
    const engine::AudioSource* source = sound.source.Get();
    if (sound.voice && source && (source->Channel().IsPlaying() || source->Channel().IsPaused())) return true;
  }
  return false;
}

void AudioManager::Say(std::string_view line) {
  if (!Named(line)) {
    engine::Log::Warning("Sound: " + std::string(line) + " not found!");
    return;
  }
  if (IsPlaying(line) || std::find(waitingLines.begin(), waitingLines.end(), line) != waitingLines.end())
    return;
  if (waitingLines.empty() && !VoiceBusy()) {
    Play(line);
  } else {
    waitingLines.emplace_back(line);
  }
}

void AudioManager::OnUpdate() {
  if (waitingLines.empty() || VoiceBusy()) return;
  std::string line = std::move(waitingLines.front());
  waitingLines.pop_front();
  Play(line);
}

bool AudioManager::IsGroupOn(engine::MixerGroup group) {
  return engine::Prefs::GetInt(MixerGroupKey(group), 1) != 0;
}

void AudioManager::SetGroupOn(engine::MixerGroup group, bool on) {
  engine::Prefs::SetInt(MixerGroupKey(group), on ? 1 : 0);
  engine::AudioSystem::Device().SetGroupVolume(group, on ? 1.0f : 0.0f);
}

std::string_view AudioManager::MixerGroupKey(engine::MixerGroup group) {
  return group == engine::MixerGroup::Music ? "music_on" : "sound_effects_on";
}

void AudioManager::ApplyGroupSettings() {
  for (engine::MixerGroup group : {engine::MixerGroup::Music, engine::MixerGroup::Effects})
    engine::AudioSystem::Device().SetGroupVolume(group, IsGroupOn(group) ? 1.0f : 0.0f);
}

// The shortcuts are used once a scene with the manager has loaded; before that they are quiet.
void AudioManager::PlayOnInstance(std::string_view name) {
  if (AudioManager* manager = Instance()) manager->Play(name);
}

void AudioManager::StopOnInstance(std::string_view name) {
  if (AudioManager* manager = Instance()) manager->Stop(name);
}

void AudioManager::PlayMainMenuBGM() {
  PlayOnInstance("MainMenu");
}
void AudioManager::StopMainMenuBGM() {
  StopOnInstance("MainMenu");
}
void AudioManager::PlayGameplayBGM() {
  PlayOnInstance("Gameplay");
}
void AudioManager::StopGameplayBGM() {
  StopOnInstance("Gameplay");
}
void AudioManager::PlayButtonSFX() {
  PlayOnInstance("Button");
}
void AudioManager::PlayCameraSFX() {
  PlayOnInstance("Camera");
}
void AudioManager::PlayBreakSFX() {
  PlayOnInstance("Break");
}
void AudioManager::PlayRocketSFX() {
  PlayOnInstance("RocketLanding");
}
void AudioManager::PlayHoorayVoice() {
  PlayOnInstance("Hooray");
}
void AudioManager::PlayDrumSFX() {
  PlayOnInstance("Drum");
}
void AudioManager::PlayJumpSFX() {
  PlayOnInstance("Jump");
}
void AudioManager::PlayClearGameSFX() {
  PlayOnInstance("ClearGame");
}
void AudioManager::PlayCorrectSFX() {
  PlayOnInstance("Correct");
}
void AudioManager::SayVoiceLine(std::string_view line) {
  if (AudioManager* manager = Instance()) manager->Say(line);
}
