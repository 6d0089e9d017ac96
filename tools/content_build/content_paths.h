/*
 * Builds the path of each built file by plain string joining; nothing here touches the disk,
 * checks a name or creates a folder. The results are relative, so a caller puts the content root
 * in front. The folder tells the kind of asset, the theme usually comes next, and the double
 * extension tells apart data files that share a folder. Names go in exactly as given, so spelling
 * and letter case must match between the code that writes a file and the code that reads it.
 */
#pragma once

#include <cstdio>
#include <string>

namespace content_build {

/// Where every built file lives, relative to the content root; the one place that names them.
class ContentPaths {
 public:
  static std::string Theme(const std::string& theme) { return "ThemesData/" + theme + ".theme.json"; }
  static std::string Level(const std::string& theme, const std::string& level) {
    return "LevelsData/" + theme + "/" + level + ".level.json";
  }
  static std::string Sticker(const std::string& theme, const std::string& sticker) {
    return "StickerData/" + theme + "/" + sticker + ".sticker.json";
  }
  static std::string Answer(const std::string& theme, const std::string& answer) {
    return "AnswersData/" + theme + "/" + answer + ".answer.json";
  }
  // Points, jigsaws and a theme's particles share one folder, such as Templates/Farm, so only the
  // suffix keeps a level's files apart.
  static std::string Points(const std::string& theme, const std::string& level) {
    return "Templates/" + theme + "/" + level + ".points.json";
  }
  static std::string Jigsaw(const std::string& theme, const std::string& level) {
    return "Templates/" + theme + "/" + level + ".jigsaw.json";
  }
  // The theme is used twice, as folder and as file prefix: "Farm" with "Drop" gives
  // Templates/Farm/FarmDrop.particle.json.
  static std::string Particle(const std::string& theme, const std::string& kind) {
    return "Templates/" + theme + "/" + theme + kind + ".particle.json";
  }
  /// An effect of no theme, "StickerBook/AppleDrop".
  static std::string SharedParticle(const std::string& name) {
    return "Templates/" + name + ".particle.json";
  }
  static std::string Sheet(const std::string& theme, const std::string& clip) {
    return "Sheets/" + theme + "/" + theme + clip + ".sheet.json";
  }

  /// A level picture: suffix "" (colour), "Win", "Gray", "Dashline", "Thumb", "GrayThumb".
  static std::string LevelSprite(const std::string& theme, const std::string& level,
                                 const std::string& suffix) {
    return "Sprites/Levels/" + theme + "/" + level + "/" + level + suffix + ".png";
  }
  static std::string LineSprite(const std::string& theme, const std::string& level, int k) {
    return LevelSprite(theme, level, "Line" + TwoDigits(k));
  }
  static std::string PieceSprite(const std::string& theme, const std::string& level, int k) {
    return LevelSprite(theme, level, "Piece" + TwoDigits(k));
  }
  static std::string StickerSprite(const std::string& theme, const std::string& sticker) {
    return "Sprites/Stickers/" + theme + "/" + sticker + ".png";
  }
  // There is no theme folder here, so one answer name leads to the same picture in every theme.
  static std::string FoodSprite(const std::string& answer) { return "Sprites/Answers/" + answer + ".png"; }
  static std::string CreatureAnswerSprite(const std::string& theme, const std::string& level) {
    return "Sprites/Answers/" + theme + "/" + level + ".png";
  }
  static std::string ClipFrame(const std::string& clip, int k) {
    return "Sprites/Animations/" + clip + "/" + clip + TwoDigits(k) + ".png";
  }
  static std::string Pose(const std::string& pose) { return "Sprites/Animations/Poses/" + pose + ".png"; }
  static std::string ThemeSprite(const std::string& theme, const std::string& stem) {
    return "Sprites/Themes/" + theme + "/" + stem + ".png";
  }
  static std::string UiSprite(const std::string& stem) { return "Sprites/UI/" + stem + ".png"; }
  static std::string Skeleton(const std::string& name) { return "Skeletons/" + name + ".skeleton.json"; }
  static std::string SkeletonAtlas(const std::string& name) { return "Skeletons/" + name + ".png"; }
  static std::string IntroVideo() { return "Video/intro.mp4"; }
  static std::string ContactSheet(const std::string& theme) { return "ContactSheets/" + theme + ".png"; }

 private:
  // Pads with zeros to at least two digits, so names sort in number order up to 99: 3 gives "03",
  // 12 gives "12" and 123 stays "123".
  static std::string TwoDigits(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", k);
    return text;
  }
};

}  // namespace content_build
