#include "platform/engine/ui/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/draw_context.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/font_library.h"

namespace engine {
namespace {

struct Run {
  std::string text;
  bool hasColor = false;
  Color color;
};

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
  if (value.size() == 7) v = (v << 8) | 0xff;
  out = {static_cast<float>((v >> 24) & 0xff) / 255, static_cast<float>((v >> 16) & 0xff) / 255,
         static_cast<float>((v >> 8) & 0xff) / 255, static_cast<float>(v & 0xff) / 255};
  return true;
}

// Splits the text into runs of one colour; unknown tags stay as written.
std::vector<Run> ParseRuns(const std::string& source, bool rich) {
  std::vector<Run> runs(1);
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
  std::erase_if(runs, [](const Run& r) { return r.text.empty(); });
  return runs;
}

struct Piece {
  std::string text;
  Color color;
  int width = 0;
};

}  // namespace

struct Text::Cache {
  std::string key;
  std::unique_ptr<Texture> texture;
  int width = 0, height = 0;
};

Text::Text() : cache_(std::make_unique<Cache>()) {}
Text::Text(const Text& other)
    : Cloneable(other),
      text(other.text),
      fontSize(other.fontSize),
      bold(other.bold),
      alignment(other.alignment),
      wrap(other.wrap),
      richText(other.richText),
      lineSpacing(other.lineSpacing),
      cache_(std::make_unique<Cache>()) {}
Text::~Text() = default;

std::string Text::PlainText() const {
  std::string plain;
  for (const Run& r : ParseRuns(text, richText)) plain += r.text;
  return plain;
}

float Text::PreferredWidth() const {
  // Set at one pixel per canvas unit, the width in pixels is the width in canvas units.
  TTF_Font* font = FontLibrary::Get(std::max(4, static_cast<int>(std::lround(fontSize))), bold);
  if (!font) return 0;
  const std::string plain = PlainText();
  int widest = 0;
  for (size_t start = 0; start <= plain.size();) {
    size_t end = std::min(plain.find('\n', start), plain.size());
    int width = 0;
    if (end > start) TTF_SizeUTF8(font, plain.substr(start, end - start).c_str(), &width, nullptr);
    widest = std::max(widest, width);
    start = end + 1;
  }
  return static_cast<float>(widest);
}

void Text::Draw(DrawContext& context) {
  SceneObject* o = Owner();
  if (!o->HasRect() || text.empty()) return;
  const float unitsToPixels = o->LossyScale().y * context.PixelsPerUnit();
  const int pixelSize = std::max(4, static_cast<int>(std::lround(fontSize * unitsToPixels)));
  const Rect rect = o->LocalRect();
  const int wrapWidth = wrap ? std::max(1, static_cast<int>(rect.width * unitsToPixels)) : 0;
  TTF_Font* font = FontLibrary::Get(pixelSize, bold);
  if (!font) return;

  char colorKey[64];
  std::snprintf(colorKey, sizeof colorKey, "%.3f,%.3f,%.3f", color.r, color.g, color.b);
  std::string key = text + '\x1f' + std::to_string(pixelSize) + ',' + std::to_string(wrapWidth) + ',' +
                    colorKey + (bold ? "b" : "") + std::to_string(static_cast<int>(alignment)) +
                    (richText ? "r" : "");
  if (cache_->key != key) {
    cache_->key = key;
    cache_->texture.reset();
    // Lay out words on lines, breaking at newlines and, when wrapping, at the width.
    std::vector<std::vector<Piece>> lines(1);
    std::vector<int> lineWidths(1, 0);
    int spaceWidth = 0;
    TTF_SizeUTF8(font, " ", &spaceWidth, nullptr);
    for (const Run& run : ParseRuns(text, richText)) {
      Color c = run.hasColor ? run.color : color;
      size_t pos = 0;
      while (pos <= run.text.size()) {
        size_t end = run.text.find_first_of(" \n", pos);
        if (end == std::string::npos) end = run.text.size();
        std::string word = run.text.substr(pos, end - pos);
        if (!word.empty()) {
          int w = 0;
          TTF_SizeUTF8(font, word.c_str(), &w, nullptr);
          int needed = lineWidths.back() + w;
          if (wrapWidth > 0 && needed > wrapWidth && !lines.back().empty()) {
            while (!lines.back().empty() && lines.back().back().text == " ") {
              lineWidths.back() -= lines.back().back().width;
              lines.back().pop_back();
            }
            lines.emplace_back();
            lineWidths.push_back(0);
          }
          lines.back().push_back({word, c, w});
          lineWidths.back() += w;
        }
        if (end >= run.text.size()) break;
        if (run.text[end] == '\n') {
          lines.emplace_back();
          lineWidths.push_back(0);
        } else if (!lines.back().empty()) {
          lines.back().push_back({" ", c, spaceWidth});
          lineWidths.back() += spaceWidth;
        }
        pos = end + 1;
      }
    }
    const int lineHeight = static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing));
    const int width = std::max(1, *std::max_element(lineWidths.begin(), lineWidths.end()));
    const int height = std::max(1, lineHeight * static_cast<int>(lines.size()));
    auto texture = Texture::FromPixels(width, height);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(texture->Pixels(), width, height, 32, width * 4,
                                                             SDL_PIXELFORMAT_RGBA32);
    int column = static_cast<int>(alignment) % 3;
    for (size_t li = 0; li < lines.size(); ++li) {
      int x = column == 0 ? 0 : column == 1 ? (width - lineWidths[li]) / 2 : width - lineWidths[li];
      for (const Piece& piece : lines[li]) {
        if (piece.text != " ") {
          SDL_Color sc{static_cast<Uint8>(piece.color.r * 255), static_cast<Uint8>(piece.color.g * 255),
                       static_cast<Uint8>(piece.color.b * 255), 255};
          if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.text.c_str(), sc)) {
            // Copy, not blend: words never overlap, and blending onto transparency would darken the edges.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, static_cast<int>(li) * lineHeight, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, target, &dst);
            SDL_FreeSurface(glyphs);
          }
        }
        x += piece.width;
      }
    }
    SDL_FreeSurface(target);
    texture->MarkDirty(0, 0, width, height);
    cache_->texture = std::move(texture);
    cache_->width = width;
    cache_->height = height;
  }
  if (!cache_->texture) return;
  // Place the block inside the rectangle by the alignment.
  float w = static_cast<float>(cache_->width) / unitsToPixels,
        h = static_cast<float>(cache_->height) / unitsToPixels;
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) / 2 : rect.xMax() - w;
  float y = row == 0 ? rect.yMax() - h : row == 1 ? rect.y + (rect.height - h) / 2 : rect.y;
  if (!maskable) context.SuspendClip();
  context.DrawQuad(cache_->texture->RendererTexture(),
                   {0, 0, static_cast<float>(cache_->width), static_cast<float>(cache_->height)},
                   o->WorldMatrix(), {x, y, w, h}, Color{1, 1, 1, color.a});
  if (!maskable) context.ResumeClip();
}

}  // namespace engine
