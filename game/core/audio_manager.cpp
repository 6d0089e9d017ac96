/*
 * Turns the JSON sound list into sounds, gives each sound a channel and plays them by name.
 * LoadSounds only builds the list; OnCreate makes the channels, so the list has to be in place
 * before it runs. Voice lines take a second path: Say either plays a line or queues it in
 * waitingLines, and OnUpdate plays the queue as the voice falls silent. The static shortcuts go
 * through the one shared instance, while the music and effects switches live in the preference
 * store.
 */
#include "game/core/audio_manager.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/storage/prefs.h"

namespace {

constexpr std::string_view kSoundList = "Sounds/sounds.json";

// Gives nothing for an entry without a text name and clip or with an unknown output. A field of
// the wrong type throws instead, so the caller has to handle both.
std::optional<Sound> ReadSound(const nlohmann::json& entry) {
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
      !entry.contains("clip") || !entry["clip"].is_string()) {
    return std::nullopt;
  }
  // A missing output means effects; any other word than the two known ones rejects the entry.
  std::string output = entry.value("output", "effects");
  if (output != "music" && output != "effects") return std::nullopt;
  Sound sound;
  sound.name = entry["name"].get<std::string>();
  std::string clipPath = (engine::Resources::ContentRoot() / entry["clip"].get<std::string>()).string();
  sound.clip = engine::AudioClip::Load(engine::AudioSystem::Device(), clipPath);
  sound.output = output == "music" ? engine::MixerGroup::Music : engine::MixerGroup::Effects;
  sound.volume = entry.value("volume", 1.0f);
  sound.pitch = entry.value("pitch", 1.0f);
  sound.loop = entry.value("loop", false);
  sound.voice = entry.value("voice", false);
  return sound;
}

}  // namespace

std::vector<Sound> AudioManager::LoadSounds() {
  std::vector<Sound> list;
  std::filesystem::path path = engine::Resources::ContentRoot() / kSoundList;
  std::ifstream file(path);
  // The false turns parse errors into a discarded value instead of an exception, so broken text
  // ends in the branch below.
  nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
  if (!file || json.is_discarded() || !json.is_array()) {
    engine::Log::Error("Sound list " + path.string() + " cannot be read; the game plays silently");
    return list;
  }
  for (size_t i = 0; i < json.size(); ++i) {
    // The try sits inside the loop, so one bad entry costs only itself and the later ones are
    // still read.
    try {
      if (std::optional<Sound> sound = ReadSound(json[i])) {
        list.push_back(std::move(*sound));
        continue;
      }
    } catch (const nlohmann::json::exception&) {
      // a field of the wrong type: reported below like any other bad entry
    }
    engine::Log::Warning("Sound list entry " + std::to_string(i) +
                         " needs a name, a clip and output music or effects");
  }
  return list;
}

void AudioManager::OnCreate() {
  // Only the manager that takes the empty slot applies the stored switches to the audio device.
  if (!instance) {
    instance = this;
    ApplyGroupSettings();
  } else {
    engine::World::Destroy(Owner());
  }
  Owner()->DontDestroyOnLoad();
  // A line still waiting when the screen changes belongs to the screen that is gone.
  Listen(engine::World::OnSceneLoaded(), [this](const std::string&) { waitingLines.clear(); });
  // This loop is what ties a sound to its source; an entry added to the list later has none to
  // play through.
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

// Names are matched exactly and the first match wins, so of two sounds with one name the second
// cannot be reached here. A match whose source is gone gives null without the warning.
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

// Walks the list instead of going by name, so sounds sharing a name are stopped too.
void AudioManager::StopAll() {
  for (Sound& sound : sounds) {
    if (engine::AudioSource* source = sound.source.Get()) source->Channel().Stop();
  }
}

// The silent counterpart of Find, for questions where an unknown name is no reason to log.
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

// A paused voice counts as busy, so waiting lines stay queued until it is resumed and finishes, or
// is stopped.
bool AudioManager::VoiceBusy() const {
  for (const Sound& sound : sounds) {
    const engine::AudioSource* source = sound.source.Get();
    if (sound.voice && source && (source->Channel().IsPlaying() || source->Channel().IsPaused())) return true;
  }
  return false;
}

// Any listed sound is accepted, but only those flagged as voice make later lines wait. Unknown
// names are turned away here, before they can take a place in the queue.
void AudioManager::Say(std::string_view line) {
  if (!Named(line)) {
    engine::Log::Warning("Sound: " + std::string(line) + " not found!");
    return;
  }
  if (IsPlaying(line) || std::find(waitingLines.begin(), waitingLines.end(), line) != waitingLines.end())
    return;
  // The queue must be empty as well: between the end of one line and the next update the voice is
  // idle, and a new line would otherwise overtake those waiting.
  if (waitingLines.empty() && !VoiceBusy()) {
    Play(line);
  } else {
    waitingLines.emplace_back(line);
  }
}

// Starts at most one line per update, the oldest first.
void AudioManager::OnUpdate() {
  if (waitingLines.empty() || VoiceBusy()) return;
  // The text is moved out first, because pop_front destroys the element that Play would be
  // reading.
  std::string line = std::move(waitingLines.front());
  waitingLines.pop_front();
  Play(line);
}

// A key that was never stored reads as 1, which means on.
bool AudioManager::IsGroupOn(engine::MixerGroup group) {
  return engine::Prefs::GetInt(MixerGroupKey(group), 1) != 0;
}

void AudioManager::SetGroupOn(engine::MixerGroup group, bool on) {
  engine::Prefs::SetInt(MixerGroupKey(group), on ? 1 : 0);
  engine::AudioSystem::Device().SetGroupVolume(group, on ? 1.0f : 0.0f);
}

// Stored settings are found by these strings; changing one makes the saved choice unreadable and
// the group falls back to on.
std::string_view AudioManager::MixerGroupKey(engine::MixerGroup group) {
  return group == engine::MixerGroup::Music ? "music_on" : "sound_effects_on";
}

// Repeats the stored choice to the device, since SetGroupOn only reaches it at the moment of the
// change.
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

// The names in these shortcuts must match entries of the sound list letter for letter; one that is
// missing there only logs a warning.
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
