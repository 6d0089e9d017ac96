#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// A stretch of text in one colour, as the colour tags cut it.
struct TextRun {
  std::string text;
  bool hasColor = false;  ///< false: the text's own colour
  Color color;
};

/// A word, or the space after one, where it sits on its line.
struct TextPiece {
  std::string text;
  Color color;
  int width = 0;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  int width = 0;
};

/// Text laid out in lines, in the pixels of a font's measures but without the font: the
/// caller measures, so the layout needs no font device.
class TextLayout {
 public:
  /// The width in pixels of a word (or of " ").
  using Measure = std::function<int(const std::string&)>;

  /// Splits rich text into runs of one colour at "<color=name>", "<color=#rrggbb>" or
  /// "<color=#rrggbbaa>" and "</color>"; tags nest. Unknown tags, and a closing tag with
  /// none open, stay in the text as written. Without `rich` the whole text is one run.
  static std::vector<TextRun> ParseRuns(const std::string& source, bool rich);
  /// The text a reader sees: the runs without their tags.
  static std::string PlainText(const std::string& source, bool rich);

  /// Lays out words on lines: a newline starts a new line; with a wrap width above 0, so
  /// does a word that would cross it (a word wider than the line stays whole on its own).
  /// Spaces are kept between words but never start or end a wrapped line.
  static TextLayout LayOut(const std::vector<TextRun>& runs, Color textColor, int wrapWidth,
                           const Measure& measure);

  std::vector<TextLine> lines;

  /// The widest line, at least 1.
  int Width() const;
  /// Where a line starts inside a block of Width(), for the anchor's column.
  int LineX(const TextLine& line, TextAnchor alignment) const;
  /// Where a block of width x height goes inside `rect` (y up) for the anchor.
  static Rect Place(Rect rect, float width, float height, TextAnchor alignment);
};

}  // namespace engine
