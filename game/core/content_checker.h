#pragma once

#include <string>
#include <string_view>
#include <vector>

class ContentCatalogue;

/// What the game needs of its content that the files alone cannot promise.
enum class ContentRule {
  /// A level has one connect-the-dots point more than it has segments.
  PointsForSegments,
  /// The gameplay scene has a scatter place for every jigsaw piece.
  ScatterPlaces,
  /// A level offers exactly as many answers as the quiz has buttons.
  AnswerCount,
  /// A level has at least one sticker to award.
  HasSticker,
  /// No two assets of one type share a name: the name keys stored progress.
  UniqueName,
  /// Theme keys and level-played keys share one key space.
  ThemeNamedLikeLevel,
  /// A field names a file that is absent or did not load.
  MissingReference,
  /// A sprite sheet has at least one frame.
  EmptySheet,
  /// A sticker lies in the StickerData folder of its own theme, where the sticker book looks.
  StickerFolder,
  /// A skeleton file under Skeletons reads whole.
  UnreadableSkeleton,
  /// Every quiz question and every level's creature has a voice line: a voice sound named by
  /// its words, whose clip is there.
  VoiceLine,
};

/// One broken rule.
struct ContentProblem {
  /// "theme", "level", "sticker", "answer", "sheet", "skeleton", "question" or "sound".
  std::string kind;
  /// The asset's name.
  std::string asset;
  ContentRule rule;
  /// What is wrong, naming the field where there is one.
  std::string message;

  /// "level Cat: points-for-segments: ..."
  std::string Describe() const;
  bool operator==(const ContentProblem&) const = default;
};

class ContentChecker {
 public:
  /// The quiz's answer buttons.
  static constexpr int kAnswerButtons = 2;

  /// Every broken rule in the catalogue and the skeletons under the content root; empty when
  /// the content is sound. scatterPlaces is the number of places the gameplay scene scatters
  /// jigsaw pieces to.
  static std::vector<ContentProblem> Check(const ContentCatalogue& catalogue, int scatterPlaces);

  /// A short name for the command line: "points-for-segments".
  static std::string_view RuleName(ContentRule rule);
};
