/*
 * Gathers the game's content into one set of lists and prints part of it as JSON. Load first takes
 * the assets of the usual folders, then follows references from stickers to themes, from themes to
 * levels and sheets, and from levels to stickers and answers, adding what the folders did not
 * hold. Files that failed to load, the sound list and the settings are reported together in
 * unreadable. ToJson needs only the themes and describes their levels through them.
 */
#include "game/core/content_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "game/animation/sprite_sheet_so.h"
#include "game/core/answer.h"
#include "game/core/audio_manager.h"
#include "game/core/level.h"
#include "game/core/sticker.h"
#include "game/core/theme.h"
#include "platform/engine/resources/file_reader.h"
#include "platform/engine/resources/resources.h"

namespace {

// Compares pointers, not names, so two assets with the same name both stay. New ones go to the
// end, which keeps the folder order in front.
template <class T>
void AddOnce(std::vector<T*>& list, T* asset) {
  if (asset != nullptr && std::find(list.begin(), list.end(), asset) == list.end()) list.push_back(asset);
}

template <class T>
void AddAllOnce(std::vector<T*>& list, const std::vector<T*>& assets) {
  for (T* asset : assets) AddOnce(list, asset);
}

// A null asset becomes a JSON null instead of being dropped, so positions still match those in the
// asset's own list.
template <class T>
nlohmann::ordered_json Names(const std::vector<T*>& assets) {
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  for (const T* asset : assets) names.push_back(asset ? nlohmann::ordered_json(asset->name) : nullptr);
  return names;
}

// The id is the level's index in theme.levels. A level that did not load yields just its id and a
// null name.
nlohmann::ordered_json LevelJson(const Theme& theme, size_t id) {
  const Level* level = theme.levels[id];
  nlohmann::ordered_json json;
  json["id"] = id;
  json["name"] = level ? nlohmann::ordered_json(level->name) : nullptr;
  if (level == nullptr) return json;
  json["locked"] =
      std::find(theme.lockedLevels.begin(), theme.lockedLevels.end(), level) != theme.lockedLevels.end();
  json["stickers"] = Names(level->stickers);
  json["correctAnswer"] = Names(level->correctAnswer);
  json["wrongAnswer"] = Names(level->wrongAnswer);
  return json;
}

// The packaged settings are content too: each must hold a JSON object.
void AddUnreadableSettings(std::vector<engine::Resources::LoadFailure>& unreadable) {
  const std::filesystem::path folder = engine::Resources::ContentRoot() / "Settings";
  std::vector<std::filesystem::path> files;
  // With an error_code the iterator does not throw; a missing Settings folder simply gives no
  // files.
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  // Directory order is unspecified, so sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::string reason;
    std::optional<nlohmann::json> json = engine::FileReader::ReadJson(file, reason);
    // Valid JSON of another kind, such as an array, is given a reason here and so joins the
    // unreadable files.
    if (json && !json->is_object()) reason = "is not a JSON object";
    if (!reason.empty()) unreadable.push_back({"Settings/" + file.filename().string(), reason});
  }
}

}  // namespace

ContentCatalogue ContentCatalogue::Load() {
  using engine::Resources;
  ContentCatalogue catalogue;
  catalogue.themes = Resources::LoadAll<Theme>("ThemesData");
  catalogue.levels = Resources::LoadAll<Level>("LevelsData");
  catalogue.stickers = Resources::LoadAll<Sticker>("StickerData");
  catalogue.answers = Resources::LoadAll<Answer>("AnswersData");
  catalogue.sheets = Resources::LoadAll<AnimationSheet::SpriteSheetSO>("Sheets");

  // References may reach files outside the usual folders; the checker must see those too.
  for (Sticker* sticker : catalogue.stickers) AddOnce(catalogue.themes, sticker->stickerTheme);
  // The order of these loops matters: themes must be complete before their levels are collected,
  // and levels before their stickers and answers. Each loop appends only to other lists than the
  // one it walks, so its iterators stay valid.
  for (const Theme* theme : catalogue.themes) {
    AddAllOnce(catalogue.levels, theme->levels);
    AddAllOnce(catalogue.levels, theme->lockedLevels);
    for (auto* sheet : {theme->verhicleParking, theme->pimboJump, theme->pimboWalk, theme->pimboHappyJump,
                        theme->pimboIdle}) {
      AddOnce(catalogue.sheets, sheet);
    }
  }
  for (const Level* level : catalogue.levels) {
    AddAllOnce(catalogue.stickers, level->stickers);
    AddAllOnce(catalogue.answers, level->correctAnswer);
    AddAllOnce(catalogue.answers, level->wrongAnswer);
  }
  // Taken after the loads above, so that their failures are included.
  catalogue.unreadable = Resources::Failures();
  std::string error;
  if (std::optional<nlohmann::json> sounds = AudioManager::ReadSoundList(error)) {
    catalogue.sounds = std::move(*sounds);
  } else {
    catalogue.unreadable.push_back({std::string(AudioManager::kSoundList), error});
  }
  AddUnreadableSettings(catalogue.unreadable);
  return catalogue;
}

// The ordered JSON type keeps keys as inserted. Null themes are left out, while null levels stay
// as entries because their index is their id.
nlohmann::ordered_json ContentCatalogue::ToJson(const std::vector<Theme*>& themes) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Theme* theme : themes) {
    if (theme == nullptr) continue;
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (size_t id = 0; id < theme->levels.size(); ++id) levels.push_back(LevelJson(*theme, id));
    list.push_back({{"name", theme->name}, {"levels", levels}, {"lockedLevels", Names(theme->lockedLevels)}});
  }
  return {{"themes", list}};
}
