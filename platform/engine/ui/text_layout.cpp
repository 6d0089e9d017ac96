/*
 * Turns marked-up text into lines of measured, coloured words and works out where the lines and
 * the finished block go. ParseRuns cuts the source at its colour tags; LayOut takes those runs and
 * fills lines word by word with the caller's measuring function. Width and LineX then align each
 * line inside the block, and Place aligns the block inside its rectangle.
 */
#include "platform/engine/ui/text_layout.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace engine {
namespace {

// Names match in lower case only. `out` is written only on success.
bool ParseColor(const std::string& value, Color& out) {
  static const std::map<std::string, Color> named = {
      {"black", {0, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"aqua", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
      {"brown", {0.65f, 0.16f, 0.16f, 1}},
      {"lime", {0, 1, 0, 1}},
      {"navy", {0, 0, 0.5f, 1}},
      {"teal", {0, 0.5f, 0.5f, 1}},
      {"silver", {0.75f, 0.75f, 0.75f, 1}},
      {"maroon", {0.5f, 0, 0, 1}},
      {"olive", {0.5f, 0.5f, 0, 1}},
      {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
      {"darkblue", {0, 0, 0.63f, 1}},
  };
  if (auto it = named.find(value); it != named.end()) {
    out = it->second;
    return true;
  }
  if (value.size() != 7 && value.size() != 9) return false;
  if (value[0] != '#') return false;
  unsigned long v = 0;
  for (size_t i = 1; i < value.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(value[i]))) return false;
  }
  v = std::stoul(value.substr(1), nullptr, 16);
  // Six digits get an opaque alpha appended so that both forms unpack alike: #ff8800 becomes
  // ff8800ff, which gives 1, 0.533, 0, 1.
  if (value.size() == 7) v = (v << 8) | 0xff;
  out = {static_cast<float>((v >> 24) & 0xff) / 255, static_cast<float>((v >> 16) & 0xff) / 255,
         static_cast<float>((v >> 8) & 0xff) / 255, static_cast<float>(v & 0xff) / 255};
  return true;
}

}  // namespace

// Open colours form a stack, and each accepted tag starts a new run in the colour now on top: red
// opened inside blue returns to blue when it closes.
std::vector<TextRun> TextLayout::ParseRuns(const std::string& source, bool rich) {
  std::vector<TextRun> runs(1);
  std::vector<Color> stack;
  size_t i = 0;
  while (i < source.size()) {
    if (rich && source[i] == '<') {
      size_t close = source.find('>', i);
      if (close != std::string::npos) {
        std::string tag = source.substr(i + 1, close - i - 1);
        Color c;
        bool opening = tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c);
        bool closing = tag == "/color";
        // Any other tag falls through, and its '<' is copied like an ordinary character.
        if (opening || (closing && !stack.empty())) {
          if (opening) {
            stack.push_back(c);
          } else {
            stack.pop_back();
          }
          runs.push_back({"", !stack.empty(), stack.empty() ? Color{} : stack.back()});
          i = close + 1;
          continue;
        }
      }
    }
    runs.back().text += source[i++];
  }
  // Neighbouring tags, or a tag at either end, leave runs without text. An empty source therefore
  // gives no runs at all.
  std::erase_if(runs, [](const TextRun& r) { return r.text.empty(); });
  return runs;
}

std::string TextLayout::PlainText(const std::string& source, bool rich) {
  std::string plain;
  for (const TextRun& r : ParseRuns(source, rich)) plain += r.text;
  return plain;
}

// Each run continues on the line where the previous one ended, so a change of colour does not
// itself start a line.
TextLayout TextLayout::LayOut(const std::vector<TextRun>& runs, Color textColor, int wrapWidth,
                              const Measure& measure) {
  TextLayout layout;
  std::vector<TextLine>& lines = layout.lines;
  lines.emplace_back();
  const int spaceWidth = measure(" ");
  for (const TextRun& run : runs) {
    Color c = run.hasColor ? run.color : textColor;
    size_t pos = 0;
    while (pos <= run.text.size()) {
      size_t end = run.text.find_first_of(" \n", pos);
      if (end == std::string::npos) end = run.text.size();
      std::string word = run.text.substr(pos, end - pos);
      if (!word.empty()) {
        int w = measure(word);
        TextLine* line = &lines.back();
        // With a limit of 100, a word of 50 after one of 60 and a space of 10 would reach 120, so
        // it moves down. Asking for existing pieces keeps an overlong word on an empty line
        // instead of leaving that line blank.
        if (wrapWidth > 0 && line->width + w > wrapWidth && !line->pieces.empty()) {
          // Spaces at the break come off the width too, or centred and right-aligned lines would
          // sit too far left.
          while (!line->pieces.empty() && line->pieces.back().text == " ") {
            line->width -= line->pieces.back().width;
            line->pieces.pop_back();
          }
          // emplace_back may move the lines in memory, so the old pointer must be replaced.
          line = &lines.emplace_back();
        }
        line->pieces.push_back({word, c, w});
        line->width += w;
      }
      if (end >= run.text.size()) break;
      if (run.text[end] == '\n') {
        lines.emplace_back();
      } else if (!lines.back().pieces.empty()) {
        lines.back().pieces.push_back({" ", c, spaceWidth});
        lines.back().width += spaceWidth;
      }
      pos = end + 1;
    }
  }
  return layout;
}

// The floor of 1 gives Text::Draw a buffer width above zero even when no line has words.
int TextLayout::Width() const {
  int widest = 1;
  for (const TextLine& line : lines) widest = std::max(widest, line.width);
  return widest;
}

// Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so 5 % 3 is column
// 2 and, in Place, 5 / 3 is row 1.
int TextLayout::LineX(const TextLine& line, TextAnchor alignment) const {
  int column = static_cast<int>(alignment) % 3;
  return column == 0 ? 0 : column == 1 ? (Width() - line.width) / 2 : Width() - line.width;
}

Rect TextLayout::Place(Rect rect, float width, float height, TextAnchor alignment) {
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  // The block is not clamped: one 300 wide centred in a rectangle of 200 starts at rect.x - 50 and
  // overhangs both sides.
  float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - width) / 2 : rect.xMax() - width;
  float y = row == 0 ? rect.yMax() - height : row == 1 ? rect.y + (rect.height - height) / 2 : rect.y;
  return {x, y, width, height};
}

}  // namespace engine
