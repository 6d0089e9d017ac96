// Synthesises the game's sounds and writes them with their catalogue, sounds.json.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/log.h"
#include "tools/sound_build/cheer_voice.h"
#include "tools/sound_build/music_loop.h"
#include "tools/sound_build/sound_effects.h"
#include "tools/sound_build/spoken_voice.h"
#include "tools/sound_build/wav_file.h"

namespace {

using sound_build::AudioBuffer;

// One row of the catalogue together with the recipe for its samples. Nothing is synthesised when
// the list is built; make runs later, in list order.
struct SoundEntry {
  std::string name;
  std::string file;
  bool music;
  // An empty result means failure and ends the build.
  std::function<std::optional<AudioBuffer>()> make;
  /// A voice: the game never starts one while another is speaking.
  bool voice = false;
};

// Gives a plain effect function the same shape as the recipes that can fail; its own result is
// always present.
std::function<std::optional<AudioBuffer>()> Effect(AudioBuffer (*make)()) {
  return [make] { return std::optional<AudioBuffer>(make()); };
}

// Path and name are captured by value, because the recipe runs after this call has returned. The
// score file is read anew for each piece.
std::function<std::optional<AudioBuffer>()> Music(const std::filesystem::path& scores, std::string name) {
  return [scores, name]() -> std::optional<AudioBuffer> {
    auto score = sound_build::MusicScore::Load(scores, name);
    if (!score) return std::nullopt;
    return sound_build::MusicLoop::Render(*score);
  };
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Synthesises the game's sounds"};
  std::filesystem::path out, scores, voiceScript;
  app.add_option("--out", out, "folder for the WAV files and sounds.json")->required();
  app.add_option("--music", scores, "the music scores (JSON)")->required()->check(CLI::ExistingFile);
  app.add_option("--voice", voiceScript, "the spoken prompts and their voice (JSON)")
      ->check(CLI::ExistingFile);
  // Returns from main on a bad command line, and also after printing the help.
  CLI11_PARSE(app, argc, argv);

  std::error_code error;
  // A folder that already exists is no error. It must be there before the recipes run, since the
  // cheer writes its takes into it as well.
  std::filesystem::create_directories(out, error);
  if (error) {
    engine::Log::Error("Sounds: cannot create " + out.string() + ": " + error.message());
    return 1;
  }

  using sound_build::SoundEffects;
  // The order here is also the order of the entries in sounds.json.
  std::vector<SoundEntry> entries = {
      {"MainMenu", "main_menu.wav", true, Music(scores, "MainMenu")},
      {"Gameplay", "gameplay.wav", true, Music(scores, "Gameplay")},
      {"Button", "button.wav", false, Effect(&SoundEffects::Button)},
      {"Camera", "camera.wav", false, Effect(&SoundEffects::Camera)},
      {"Break", "break.wav", false, Effect(&SoundEffects::Break)},
      {"RocketLanding", "rocket_landing.wav", false, Effect(&SoundEffects::RocketLanding)},
      {"Hooray", "hooray.wav", false, [&out] { return std::optional(sound_build::CheerVoice::Hooray(out)); },
       true},
      {"Drum", "drum.wav", false, Effect(&SoundEffects::Drum)},
      {"Jump", "jump.wav", false, Effect(&SoundEffects::Jump)},
      {"ClearGame", "clear_game.wav", false, Effect(&SoundEffects::ClearGame)},
      {"Correct", "correct.wav", false, Effect(&SoundEffects::Correct)},
  };
  // Each spoken line is a sound named by its words, so the game plays the words it shows.
  if (!voiceScript.empty()) {
    std::optional<sound_build::VoiceScript> script = sound_build::VoiceScript::Load(voiceScript);
    // Leaving the option out is fine, but a script that was named and cannot be loaded stops the
    // build.
    if (!script) return 1;
    for (const std::string& line : script->lines) {
      // The settings and the line are copied into the recipe, because the script is gone by the
      // time it runs. The output folder can be captured by reference, as it lives until main
      // returns.
      sound_build::VoiceSettings settings = script->settings;
      entries.push_back({line, sound_build::SpokenVoice::FileName(line), false,
                         [settings, line, &out] {
                           return std::optional(sound_build::SpokenVoice::Say(settings, line, out));
                         },
                         true});
    }
  }

  // The ordered variant keeps the keys as written below instead of sorting them by name.
  nlohmann::ordered_json catalogue = nlohmann::ordered_json::array();
  for (const auto& entry : entries) {
    auto sound = entry.make();
    // The first failure returns before the catalogue is opened, so sounds.json is not touched; WAV
    // files written earlier in the run stay.
    if (!sound || !sound_build::WavFile::Write(out / entry.file, *sound)) {
      engine::Log::Error("Sounds: " + entry.name + " was not made");
      return 1;
    }
    // The clip path always begins with Sounds/, whatever folder --out names. Music is what loops,
    // so one flag sets both the output and the loop.
    catalogue.push_back({{"name", entry.name},
                         {"clip", "Sounds/" + entry.file},
                         {"output", entry.music ? "music" : "effects"},
                         {"volume", 1.0},
                         {"pitch", 1.0},
                         {"loop", entry.music},
                         {"voice", entry.voice}});
  }
  std::ofstream file(out / "sounds.json", std::ios::trunc);
  file << catalogue.dump(2) << '\n';
  // Flushing here brings out write errors while they can still be reported; a file that did not
  // open fails the same test.
  if (!file.flush()) {
    engine::Log::Error("Sounds: cannot write " + (out / "sounds.json").string());
    return 1;
  }
  return 0;
}
