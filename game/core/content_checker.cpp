/*
 * Checks loaded content against the rules the game relies on and returns every breach as a
 * ContentProblem. Check passes the catalogue's assets to one function per kind, then looks at
 * names across assets, at the skeleton files and at the voice lines. All of them write to one
 * ProblemList, which remembers the asset under examination, so Begin has to come before Add or
 * Require. Skeletons and sounds are read from the content root, not from the catalogue, so that
 * root must be the one the catalogue was loaded from.
 */
#include "game/core/content_checker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "game/animation/sprite_sheet_so.h"
#include "game/core/answer.h"
#include "game/core/content_catalogue.h"
#include "game/core/jigsaw_template.h"
#include "game/core/level.h"
#include "game/core/points_template.h"
#include "game/core/sticker.h"
#include "game/core/theme.h"
#include "game/level/quiz/quiz_questions.h"
#include "platform/engine/resources/resources.h"
#include "platform/skeleton/skeleton_data.h"

namespace {

constexpr std::string_view kSoundList = "Sounds/sounds.json";

/// Collects the problems of one asset at a time.
class ProblemList {
 public:
  // Keeps only a view of the kind and a pointer to the asset, so both must outlive the Add calls
  // that follow; Add then copies the text into the problem.
  void Begin(std::string_view kind, const engine::Asset& asset) {
    kind_ = kind;
    asset_ = &asset;
  }

  void Add(ContentRule rule, std::string message) {
    problems.push_back({std::string(kind_), asset_->name, rule, std::move(message)});
  }

  // Takes an untyped pointer so that sprites, sheets, prefabs and other assets share one check; it
  // is only compared with null, never read.
  void Require(const void* reference, std::string_view field) {
    if (reference == nullptr)
      Add(ContentRule::MissingReference, std::string(field) + " names nothing that loaded");
  }

  // Puts the index into the field name, so a null third sticker is reported as stickers[2]. An
  // empty list passes; where that is wrong, the caller has a rule of its own.
  template <class T>
  void RequireEach(const std::vector<T*>& references, std::string_view field) {
    for (size_t i = 0; i < references.size(); ++i) {
      Require(references[i], std::string(field) + "[" + std::to_string(i) + "]");
    }
  }

  // Open to the functions below, because problems about files, sound entries and questions have no
  // asset to pass to Begin.
  std::vector<ContentProblem> problems;

 private:
  std::string_view kind_;
  const engine::Asset* asset_ = nullptr;
};

// Besides the theme's own references, this compares its name with all the levels given, not just
// those the theme lists.
void CheckTheme(const Theme& theme, const std::vector<Level*>& levels, ProblemList& list) {
  list.Begin("theme", theme);
  list.Require(theme.themeThumbnail, "themeThumbnail");
  list.Require(theme.themeInterRewardThumb, "themeInterRewardThumb");
  list.Require(theme.themeSelectLevelBackground, "themeSelectLevelBackground");
  list.Require(theme.themeIngameBackground, "themeIngameBackground");
  list.RequireEach(theme.themeIntroBackground, "themeIntroBackground");
  list.Require(theme.themePointSprite, "themePointSprite");
  list.Require(theme.pointAndClickParticle, "pointAndClickParticle");
  list.Require(theme.jigsawParticle, "jigsawParticle");
  list.Require(theme.verhicleParking, "verhicleParking");
  list.Require(theme.verhicleParticle, "verhicleParticle");
  list.Require(theme.pimboComeOut, "pimboComeOut");
  list.Require(theme.pimboJump, "pimboJump");
  list.Require(theme.pimboWalk, "pimboWalk");
  list.Require(theme.pimboHappyJump, "pimboHappyJump");
  list.Require(theme.pimboIdle, "pimboIdle");
  list.RequireEach(theme.pimboWinSprites, "pimboWinSprites");
  list.RequireEach(theme.levels, "levels");
  list.RequireEach(theme.lockedLevels, "lockedLevels");
  for (const Level* level : levels) {
    if (level->name == theme.name) {
      list.Add(ContentRule::ThemeNamedLikeLevel, "level " + level->path + " has the same name");
    }
  }
}

// A missing reference is reported once by Require; the rules about points and jigsaw pieces then
// skip a template that is null, as there is nothing to count.
void CheckLevel(const Level& level, int scatterPlaces, ProblemList& list) {
  list.Begin("level", level);
  list.Require(level.levelThumbnail, "levelThumbnail");
  list.Require(level.levelGrayThumbnail, "levelGrayThumbnail");
  list.Require(level.puzzleSprite, "puzzleSprite");
  list.Require(level.puzzleGraySprite, "puzzleGraySprite");
  list.Require(level.dashlineSprite, "dashlineSprite");
  list.RequireEach(level.linesSprite, "linesSprite");
  list.RequireEach(level.stickers, "stickers");
  list.Require(level.puzzleWinSprite, "puzzleWinSprite");
  list.Require(level.pointLevelPrefab, "pointLevelPrefab");
  list.Require(level.jigsawLevelPrefab, "jigsawLevelPrefab");
  list.RequireEach(level.correctAnswer, "correctAnswer");
  list.RequireEach(level.wrongAnswer, "wrongAnswer");

  // A chain of segments has one more point than it has segments: 4 lines need 5 points, and both 4
  // and 6 points are reported.
  if (const PointsTemplate* points = level.pointLevelPrefab;
      points && points->points.size() != level.linesSprite.size() + 1) {
    list.Add(ContentRule::PointsForSegments, std::to_string(points->points.size()) + " points for " +
                                                 std::to_string(level.linesSprite.size()) +
                                                 " segments; needs " +
                                                 std::to_string(level.linesSprite.size() + 1));
  }
  if (const JigsawTemplate* jigsaw = level.jigsawLevelPrefab) {
    for (size_t i = 0; i < jigsaw->pieces.size(); ++i) {
      list.Require(jigsaw->pieces[i].sprite, "jigsawLevelPrefab pieces[" + std::to_string(i) + "].sprite");
    }
    // Raising a negative count to 0 before the cast matters, since -1 as size_t would be a huge
    // number and no jigsaw would ever exceed it. With 10 places, 10 pieces pass and 11 are
    // reported.
    if (jigsaw->pieces.size() > static_cast<size_t>(std::max(scatterPlaces, 0))) {
      list.Add(ContentRule::ScatterPlaces, std::to_string(jigsaw->pieces.size()) + " jigsaw pieces for " +
                                               std::to_string(scatterPlaces) + " scatter places");
    }
  }
  // Only the total is compared, so this rule does not notice a level whose answers are all wrong
  // ones. Null entries count too, having been reported above.
  const size_t answers = level.correctAnswer.size() + level.wrongAnswer.size();
  if (answers != ContentChecker::kAnswerButtons) {
    list.Add(ContentRule::AnswerCount, std::to_string(answers) + " answers for " +
                                           std::to_string(ContentChecker::kAnswerButtons) +
                                           " answer buttons");
  }
  if (level.stickers.empty()) list.Add(ContentRule::HasSticker, "no sticker to award");
}

void CheckSticker(const Sticker& sticker, ProblemList& list) {
  list.Begin("sticker", sticker);
  list.Require(sticker.stickerSprite, "stickerSprite");
  list.Require(sticker.stickerTheme, "stickerTheme");
  // Without a theme there is no folder to compare with, and the missing reference is already on
  // the list.
  if (sticker.stickerTheme == nullptr) return;
  // The closing slash makes the folder match whole: for a theme Farm, StickerData/Farm/cow passes
  // but StickerData/Farmyard/cow does not.
  const std::string folder = "StickerData/" + sticker.stickerTheme->name + "/";
  if (!sticker.path.starts_with(folder)) {
    list.Add(ContentRule::StickerFolder,
             "belongs to " + sticker.stickerTheme->name + " but lies at " + sticker.path);
  }
}

// Groups the assets by name and reports each shared name once, under the first asset that has it,
// with the paths of all of them. Three files with one name therefore give one problem, not three.
template <class T>
void CheckUniqueNames(std::string_view kind, const std::vector<T*>& assets, ProblemList& list) {
  // An ordered map, so the problems come out sorted by name.
  std::map<std::string, std::vector<const T*>> byName;
  for (const T* asset : assets) byName[asset->name].push_back(asset);
  for (const auto& [name, same] : byName) {
    if (same.size() < 2) continue;
    std::string paths;
    for (const T* asset : same) paths += (paths.empty() ? "" : ", ") + asset->path;
    list.Begin(kind, *same.front());
    list.Add(ContentRule::UniqueName, std::to_string(same.size()) + " files share the name: " + paths);
  }
}

// Skeletons are loaded by path when a screen needs one, so every file is tried here.
void CheckSkeletons(ProblemList& list) {
  const std::filesystem::path& root = engine::Resources::ContentRoot();
  std::error_code error;
  std::vector<std::string> files;
  // The error_code form ends the walk instead of throwing, so a content tree without a Skeletons
  // folder adds no problem.
  for (std::filesystem::recursive_directory_iterator it(root / "Skeletons", error), end; !error && it != end;
       it.increment(error)) {
    // Load is given the path relative to the content root, with forward slashes on every platform.
    std::string relative = it->path().lexically_relative(root).generic_string();
    if (relative.ends_with(".skeleton.json")) files.push_back(relative);
  }
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    if (engine::Resources::Load<skeleton::SkeletonData>(file) != nullptr) continue;
    std::string name = std::filesystem::path(file).filename().string();
    // The suffix has two parts and stem() would remove only the last one, so it is cut by length:
    // walk.skeleton.json becomes walk. The filter above ensures that the suffix is there.
    name.resize(name.size() - std::string_view(".skeleton.json").size());
    list.problems.push_back({"skeleton", name, ContentRule::UnreadableSkeleton,
                             file + " does not load (the error line above says why)"});
  }
}

/// The names of the voice sounds; one whose clip is not there, or a sound list that cannot be
/// read, is a problem of its own.
std::optional<std::set<std::string>> VoiceLines(ProblemList& list) {
  // An empty result and no result differ: a readable list without voices gives an empty set, and
  // each line is then reported as missing, while an unreadable list gives nullopt and stops the
  // check.
  const std::filesystem::path& root = engine::Resources::ContentRoot();
  std::ifstream file(root / kSoundList);
  nlohmann::json sounds = nlohmann::json::parse(file, nullptr, false);
  if (!file || sounds.is_discarded() || !sounds.is_array()) {
    list.problems.push_back({"sound", std::string(kSoundList), ContentRule::VoiceLine,
                             "the sound list cannot be read: nothing is spoken"});
    return std::nullopt;
  }
  std::set<std::string> lines;
  for (const nlohmann::json& entry : sounds) {
    if (!entry.is_object() || !entry.value("voice", false)) continue;
    // Fetched as plain JSON with null as default, so a missing field or one of another type can be
    // tested with is_string instead of throwing.
    const nlohmann::json name = entry.value("name", nlohmann::json());
    const nlohmann::json clip = entry.value("clip", nlohmann::json());
    if (!name.is_string()) continue;
    if (!clip.is_string() || !std::filesystem::is_regular_file(root / clip.get<std::string>())) {
      list.problems.push_back({"sound", name.get<std::string>(), ContentRule::MissingReference,
                               "clip names no file that is there"});
    }
    // Added even when its clip is missing, so that one fault is not reported a second time as a
    // missing voice line.
    lines.insert(name.get<std::string>());
  }
  return lines;
}

// A child who cannot read yet hears the quiz's questions and the level's creature: each needs
// its voice line.
void CheckVoiceLines(const ContentCatalogue& catalogue, ProblemList& list) {
  // No level, no quiz, nothing to say.
  if (catalogue.levels.empty()) return;
  const std::optional<std::set<std::string>> lines = VoiceLines(list);
  // The unreadable list is already one problem; going on would add another for each level and
  // question.
  if (!lines) return;
  for (const Level* level : catalogue.levels) {
    list.Begin("level", *level);
    if (level->spokenName.empty()) {
      list.Add(ContentRule::VoiceLine, "spokenName is empty: the creature is never named");
    } else if (!lines->contains(level->spokenName)) {
      // The spoken name has to equal the sound's name exactly, including case and spaces, as Say
      // looks it up the same way.
      list.Add(ContentRule::VoiceLine, "no voice line \"" + level->spokenName + "\" among the sounds");
    }
  }
  for (const char* question : QuizQuestions::kAll) {
    if (!lines->contains(question))
      list.problems.push_back(
          {"question", question, ContentRule::VoiceLine, "no voice line among the sounds"});
  }
}

}  // namespace

// Gives one line such as "level Cow: has-sticker: no sticker to award".
std::string ContentProblem::Describe() const {
  return kind + " " + asset + ": " + std::string(ContentChecker::RuleName(rule)) + ": " + message;
}

// Problems come back in the order of the checks, not by severity; an empty result means no rule
// was broken. The catalogue's lists must hold no null, because their entries are dereferenced at
// once.
std::vector<ContentProblem> ContentChecker::Check(const ContentCatalogue& catalogue, int scatterPlaces) {
  ProblemList list;
  for (const Theme* theme : catalogue.themes) CheckTheme(*theme, catalogue.levels, list);
  for (const Level* level : catalogue.levels) CheckLevel(*level, scatterPlaces, list);
  for (const Sticker* sticker : catalogue.stickers) CheckSticker(*sticker, list);
  for (const Answer* answer : catalogue.answers) {
    list.Begin("answer", *answer);
    list.Require(answer->answerSprite, "answerSprite");
  }
  for (const AnimationSheet::SpriteSheetSO* sheet : catalogue.sheets) {
    list.Begin("sheet", *sheet);
    // RequireEach has nothing to report for an empty list, so a sheet without frames needs its own
    // rule.
    if (sheet->listSprites.empty()) list.Add(ContentRule::EmptySheet, "listSprites has no frames");
    list.RequireEach(sheet->listSprites, "listSprites");
  }
  // Names must be unique within a kind only: a sticker and an answer may share one. The exception
  // is a theme named like a level, which CheckTheme reports.
  CheckUniqueNames("theme", catalogue.themes, list);
  CheckUniqueNames("level", catalogue.levels, list);
  CheckUniqueNames("sticker", catalogue.stickers, list);
  CheckUniqueNames("answer", catalogue.answers, list);
  CheckUniqueNames("sheet", catalogue.sheets, list);
  CheckSkeletons(list);
  CheckVoiceLines(catalogue, list);
  return list.problems;
}

// These names appear in the text of Describe. The switch has no default, which lets compilers warn
// when a new rule lacks a name; the last return covers values outside the enum.
std::string_view ContentChecker::RuleName(ContentRule rule) {
  switch (rule) {
    case ContentRule::PointsForSegments:
      return "points-for-segments";
    case ContentRule::ScatterPlaces:
      return "scatter-places";
    case ContentRule::AnswerCount:
      return "answer-count";
    case ContentRule::HasSticker:
      return "has-sticker";
    case ContentRule::UniqueName:
      return "unique-name";
    case ContentRule::ThemeNamedLikeLevel:
      return "theme-named-like-level";
    case ContentRule::MissingReference:
      return "missing-reference";
    case ContentRule::EmptySheet:
      return "empty-sheet";
    case ContentRule::StickerFolder:
      return "sticker-folder";
    case ContentRule::UnreadableSkeleton:
      return "unreadable-skeleton";
    case ContentRule::VoiceLine:
      return "voice-line";
  }
  return "unknown";
}
