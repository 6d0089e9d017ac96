#include "game/core/content_checker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "game/animation/sprite_sheet_so.h"
#include "game/core/answer.h"
#include "game/core/audio_manager.h"
#include "game/core/content_catalogue.h"
#include "game/core/jigsaw_template.h"
#include "game/core/level.h"
#include "game/core/points_template.h"
#include "game/core/sticker.h"
#include "game/core/theme.h"
#include "game/level/quiz/quiz_questions.h"
#include "platform/engine/resources/file_reader.h"
#include "platform/engine/resources/resources.h"
#include "platform/skeleton/skeleton_data.h"

namespace {

/// Collects the problems of one asset at a time.
class ProblemList {
 public:
  void Begin(std::string_view kind, std::string name) {
    kind_ = kind;
    name_ = std::move(name);
  }
  void Begin(std::string_view kind, const engine::Asset& asset) { Begin(kind, asset.name); }

  void Add(ContentRule rule, std::string message) {
    problems.push_back({std::string(kind_), name_, rule, std::move(message)});
  }

  void Require(const void* reference, std::string_view field) {
    if (reference == nullptr)
      Add(ContentRule::MissingReference, std::string(field) + " names nothing that loaded");
  }

  template <class T>
  void RequireEach(const std::vector<T*>& references, std::string_view field) {
    for (size_t i = 0; i < references.size(); ++i) {
      Require(references[i], std::string(field) + "[" + std::to_string(i) + "]");
    }
  }

  std::vector<ContentProblem> problems;

 private:
  std::string_view kind_;
  std::string name_;
};

// The quiz asks this theme's levels at random which answer is bigger or which is smaller;
// the smaller question makes a level's wrong answers the right ones.
constexpr std::string_view kReversingTheme = "Ocean";

// NaN lies nowhere.
bool OnPicture(engine::Vec2 point) {
  return point.x >= -0.5f && point.x <= 0.5f && point.y >= -0.5f && point.y <= 0.5f;
}

std::string Shown(engine::Vec2 point) {
  std::ostringstream text;
  text << "(" << point.x << ", " << point.y << ")";
  return text.str();
}

// The quiz draws min(buttons, answers) of the level's answers without putting any back; a
// draw without a right answer can be lost whatever the child taps.
void CheckQuestion(const Level& level, std::string_view question, const std::vector<Answer*>& right,
                   ProblemList& list) {
  std::vector<const Answer*> pool(level.correctAnswer.begin(), level.correctAnswer.end());
  pool.insert(pool.end(), level.wrongAnswer.begin(), level.wrongAnswer.end());
  const size_t rightCount = static_cast<size_t>(std::ranges::count_if(pool, [&](const Answer* answer) {
    return answer != nullptr && std::ranges::find(right, answer) != right.end();
  }));
  const size_t drawn = std::min(pool.size(), static_cast<size_t>(ContentChecker::kAnswerButtons));
  if (pool.size() - rightCount < drawn) return;
  list.Add(ContentRule::QuizRightAnswer,
           "under the " + std::string(question) + " question " + std::to_string(rightCount) + " of " +
               std::to_string(pool.size()) + " answers are right, so a draw of " + std::to_string(drawn) +
               " can hold none");
}

void CheckJigsaw(const JigsawTemplate& jigsaw, ProblemList& list) {
  if (jigsaw.pieces.empty()) list.Add(ContentRule::JigsawPieces, "jigsawLevelPrefab has no pieces");
  for (size_t i = 0; i < jigsaw.pieces.size(); ++i) {
    const JigsawPiece& piece = jigsaw.pieces[i];
    const std::string where = "jigsawLevelPrefab pieces[" + std::to_string(i) + "]";
    if (!OnPicture(piece.home)) {
      list.Add(ContentRule::JigsawPieces, where + ".home " + Shown(piece.home) + " lies off the picture");
    }
    if (!(piece.size.x > 0 && piece.size.y > 0 && std::isfinite(piece.size.x) &&
          std::isfinite(piece.size.y))) {
      list.Add(ContentRule::JigsawPieces, where + ".size " + Shown(piece.size) + " is not positive");
    }
  }
}

void CheckPoints(const PointsTemplate& points, ProblemList& list) {
  if (points.points.size() < 2) {
    list.Add(ContentRule::DotPoints, "pointLevelPrefab has " + std::to_string(points.points.size()) +
                                         " points; connect-the-dots needs at least 2");
  }
  for (size_t i = 0; i < points.points.size(); ++i) {
    if (!OnPicture(points.points[i])) {
      list.Add(ContentRule::DotPoints, "pointLevelPrefab points[" + std::to_string(i) + "] " +
                                           Shown(points.points[i]) + " lies off the picture");
    }
  }
}

void CheckSounds(const nlohmann::json& sounds, ProblemList& list) {
  for (size_t i = 0; i < sounds.size(); ++i) {
    const nlohmann::json& entry = sounds[i];
    const bool named = entry.is_object() && entry.contains("name") && entry["name"].is_string();
    list.Begin("sound", named ? entry["name"].get<std::string>() : "entry " + std::to_string(i));
    if (!AudioManager::IsSoundEntry(entry)) {
      list.Add(ContentRule::SoundList, std::string(AudioManager::kSoundList) + " entry " + std::to_string(i) +
                                           " " + std::string(AudioManager::kEntryRule));
      continue;
    }
    const std::filesystem::path clip = std::filesystem::path(AudioManager::ClipOf(entry)).lexically_normal();
    std::string error;
    if (clip.is_absolute() || (!clip.empty() && *clip.begin() == "..")) {
      list.Add(ContentRule::SoundList, "clip " + clip.generic_string() + " lies outside the content root");
    } else if (!engine::FileReader::IsRegularFile(engine::Resources::ContentRoot() / clip, error)) {
      list.Add(ContentRule::SoundList, "clip " + clip.generic_string() + " " + error);
    }
  }
}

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

void CheckLevel(const Level& level, int scatterPlaces, bool reversible, ProblemList& list) {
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

  if (const PointsTemplate* points = level.pointLevelPrefab;
      points && points->points.size() != level.linesSprite.size() + 1) {
    list.Add(ContentRule::PointsForSegments, std::to_string(points->points.size()) + " points for " +
                                                 std::to_string(level.linesSprite.size()) +
                                                 " segments; needs " +
                                                 std::to_string(level.linesSprite.size() + 1));
  }
  if (const PointsTemplate* points = level.pointLevelPrefab) CheckPoints(*points, list);
  if (const JigsawTemplate* jigsaw = level.jigsawLevelPrefab) {
    CheckJigsaw(*jigsaw, list);
    for (size_t i = 0; i < jigsaw->pieces.size(); ++i) {
      list.Require(jigsaw->pieces[i].sprite, "jigsawLevelPrefab pieces[" + std::to_string(i) + "].sprite");
    }
    if (jigsaw->pieces.size() > static_cast<size_t>(std::max(scatterPlaces, 0))) {
      list.Add(ContentRule::ScatterPlaces, std::to_string(jigsaw->pieces.size()) + " jigsaw pieces for " +
                                               std::to_string(scatterPlaces) + " scatter places");
    }
  }
  const size_t answers = level.correctAnswer.size() + level.wrongAnswer.size();
  if (answers != ContentChecker::kAnswerButtons) {
    list.Add(ContentRule::AnswerCount, std::to_string(answers) + " answers for " +
                                           std::to_string(ContentChecker::kAnswerButtons) +
                                           " answer buttons");
  }
  CheckQuestion(level, "normal", level.correctAnswer, list);
  if (reversible) CheckQuestion(level, "reversed", level.wrongAnswer, list);
  if (level.stickers.empty()) list.Add(ContentRule::HasSticker, "no sticker to award");
}

void CheckSticker(const Sticker& sticker, ProblemList& list) {
  list.Begin("sticker", sticker);
  list.Require(sticker.stickerSprite, "stickerSprite");
  list.Require(sticker.stickerTheme, "stickerTheme");
  if (sticker.stickerTheme == nullptr) return;
  const std::string folder = "StickerData/" + sticker.stickerTheme->name + "/";
  if (!sticker.path.starts_with(folder)) {
    list.Add(ContentRule::StickerFolder,
             "belongs to " + sticker.stickerTheme->name + " but lies at " + sticker.path);
  }
}

template <class T>
void CheckUniqueNames(std::string_view kind, const std::vector<T*>& assets, ProblemList& list) {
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

std::string LoadFailureReason(const std::string& path) {
  for (const engine::Resources::LoadFailure& failure : engine::Resources::Failures()) {
    if (failure.path == path) return failure.reason;
  }
  return "could not be read";
}

// Skeletons are loaded by path when a screen needs one, so every file is tried here.
void CheckSkeletons(ProblemList& list) {
  const std::filesystem::path& root = engine::Resources::ContentRoot();
  std::error_code error;
  std::vector<std::string> files;
  for (std::filesystem::recursive_directory_iterator it(root / "Skeletons", error), end; !error && it != end;
       it.increment(error)) {
    std::string relative = it->path().lexically_relative(root).generic_string();
    if (relative.ends_with(".skeleton.json")) files.push_back(relative);
  }
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    if (engine::Resources::Load<skeleton::SkeletonData>(file) != nullptr) continue;
    std::string name = std::filesystem::path(file).filename().string();
    name.resize(name.size() - std::string_view(".skeleton.json").size());
    list.problems.push_back({"skeleton", name, ContentRule::UnreadableSkeleton,
                             file + " does not load: " + LoadFailureReason(file)});
  }
}

/// The names of the voice sounds. Their clips are checked with every other sound's.
std::set<std::string> VoiceLines(const nlohmann::json& sounds) {
  std::set<std::string> lines;
  for (const nlohmann::json& entry : sounds) {
    if (AudioManager::IsSoundEntry(entry) && entry.value("voice", false))
      lines.insert(entry["name"].get<std::string>());
  }
  return lines;
}

bool IsUnreadable(const ContentCatalogue& catalogue, std::string_view path) {
  return std::ranges::any_of(catalogue.unreadable, [path](const engine::Resources::LoadFailure& failure) {
    return failure.path == path;
  });
}

// A child who cannot read yet hears the quiz's questions and the level's creature: each needs
// its voice line.
void CheckVoiceLines(const ContentCatalogue& catalogue, ProblemList& list) {
  // No level, no quiz, nothing to say.
  if (catalogue.levels.empty()) return;
  // A sound list that does not read is a problem of its own, not one per missing line.
  if (IsUnreadable(catalogue, AudioManager::kSoundList)) return;
  const std::set<std::string> lines = VoiceLines(catalogue.sounds);
  for (const Level* level : catalogue.levels) {
    list.Begin("level", *level);
    if (level->spokenName.empty()) {
      list.Add(ContentRule::VoiceLine, "spokenName is empty: the creature is never named");
    } else if (!lines.contains(level->spokenName)) {
      list.Add(ContentRule::VoiceLine, "no voice line \"" + level->spokenName + "\" among the sounds");
    }
  }
  for (const char* question : QuizQuestions::kAll) {
    if (!lines.contains(question))
      list.problems.push_back(
          {"question", question, ContentRule::VoiceLine, "no voice line among the sounds"});
  }
}

}  // namespace

std::string ContentProblem::Describe() const {
  return kind + " " + asset + ": " + std::string(ContentChecker::RuleName(rule)) + ": " + message;
}

std::vector<ContentProblem> ContentChecker::Check(const ContentCatalogue& catalogue, int scatterPlaces) {
  ProblemList list;
  for (const engine::Resources::LoadFailure& failure : catalogue.unreadable) {
    list.Begin("file", failure.path);
    list.Add(ContentRule::UnreadableFile, failure.reason);
  }
  std::set<const Level*> reversible;
  for (const Theme* theme : catalogue.themes) {
    CheckTheme(*theme, catalogue.levels, list);
    if (theme->name != kReversingTheme) continue;
    reversible.insert(theme->levels.begin(), theme->levels.end());
    reversible.insert(theme->lockedLevels.begin(), theme->lockedLevels.end());
  }
  for (const Level* level : catalogue.levels)
    CheckLevel(*level, scatterPlaces, reversible.contains(level), list);
  for (const Sticker* sticker : catalogue.stickers) CheckSticker(*sticker, list);
  for (const Answer* answer : catalogue.answers) {
    list.Begin("answer", *answer);
    list.Require(answer->answerSprite, "answerSprite");
  }
  for (const AnimationSheet::SpriteSheetSO* sheet : catalogue.sheets) {
    list.Begin("sheet", *sheet);
    if (sheet->listSprites.empty()) list.Add(ContentRule::EmptySheet, "listSprites has no frames");
    list.RequireEach(sheet->listSprites, "listSprites");
  }
  CheckUniqueNames("theme", catalogue.themes, list);
  CheckUniqueNames("level", catalogue.levels, list);
  CheckUniqueNames("sticker", catalogue.stickers, list);
  CheckUniqueNames("answer", catalogue.answers, list);
  CheckUniqueNames("sheet", catalogue.sheets, list);
  CheckSounds(catalogue.sounds, list);
  CheckSkeletons(list);
  CheckVoiceLines(catalogue, list);
  return list.problems;
}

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
    case ContentRule::QuizRightAnswer:
      return "quiz-right-answer";
    case ContentRule::JigsawPieces:
      return "jigsaw-pieces";
    case ContentRule::DotPoints:
      return "dot-points";
    case ContentRule::SoundList:
      return "sound-list";
    case ContentRule::UnreadableFile:
      return "unreadable-file";
    case ContentRule::UnreadableSkeleton:
      return "unreadable-skeleton";
    case ContentRule::VoiceLine:
      return "voice-line";
  }
  return "unknown";
}
