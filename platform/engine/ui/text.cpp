/*
 * Draws a string as one textured quad, rasterising it again only when its cache key changes. Draw
 * converts font size and wrap width from canvas units to screen pixels, has TextLayout split the
 * text into lines, paints the words into a pixel buffer and makes a texture of it. Each call then
 * places that texture in canvas units again. PreferredWidth takes a separate path that measures
 * the plain text and leaves the cache alone.
 */
#include "platform/engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/draw_context.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/backend/font_rasteriser.h"
#include "platform/engine/ui/font_library.h"

namespace engine {

// Width and height are in texture pixels; Draw divides them by its pixels-per-unit scale to get
// canvas units.
struct Text::Cache {
  std::string key;
  std::unique_ptr<Texture> texture;
  int width = 0, height = 0;
};

Text::Text() : cache_(std::make_unique<Cache>()) {}
// A unique_ptr cannot be copied, so each copy starts with an empty cache and builds its own
// texture when first drawn. The fields are listed by hand: one added to the class must be added
// here too, or copies get its default.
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
  return TextLayout::PlainText(text, richText);
}

float Text::PreferredWidth() const {
  // Set at one pixel per canvas unit, the width in pixels is the width in canvas units.
  FontFace* font = FontLibrary::Get(std::max(4, static_cast<int>(std::lround(fontSize))), bold);
  if (!font) return 0;
  const std::string plain = PlainText();
  int widest = 0;
  for (size_t start = 0; start <= plain.size();) {
    size_t end = std::min(plain.find('\n', start), plain.size());
    if (end > start) widest = std::max(widest, FontRasteriser::Width(font, plain.substr(start, end - start)));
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
  // LayOut takes 0 as no wrapping, so even a very narrow rectangle must give at least 1.
  const int wrapWidth = wrap ? std::max(1, static_cast<int>(rect.width * unitsToPixels)) : 0;
  FontFace* font = FontLibrary::Get(pixelSize, bold);
  // Returning before the key is stored means a missing font is asked for again on the next draw.
  if (!font) return;

  char colorKey[64];
  std::snprintf(colorKey, sizeof colorKey, "%.3f,%.3f,%.3f", color.r, color.g, color.b);
  std::string key = text + '\x1f' + std::to_string(pixelSize) + ',' + std::to_string(wrapWidth) + ',' +
                    colorKey + (bold ? "b" : "") + std::to_string(static_cast<int>(alignment)) +
                    (richText ? "r" : "");
  if (cache_->key != key) {
    cache_->key = key;
    cache_->texture.reset();
    TextLayout layout =
        TextLayout::LayOut(TextLayout::ParseRuns(text, richText), color, wrapWidth,
                           [font](const std::string& word) { return FontRasteriser::Width(font, word); });
    const int lineHeight = static_cast<int>(std::lround(FontRasteriser::LineSkip(font) * lineSpacing));
    const int width = layout.Width();
    const int height = std::max(1, lineHeight * static_cast<int>(layout.lines.size()));
    PixelBuffer pixels = PixelBuffer::Transparent(width, height);
    for (size_t li = 0; li < layout.lines.size(); ++li) {
      const TextLine& line = layout.lines[li];
      int x = layout.LineX(line, alignment);
      for (const TextPiece& piece : line.pieces) {
        // A space only moves x along; there is nothing to paint.
        if (piece.text != " ")
          FontRasteriser::Draw(font, piece.text, piece.color, pixels, x, static_cast<int>(li) * lineHeight);
        x += piece.width;
      }
    }
    cache_->texture = Texture::FromPixels(std::move(pixels));
    cache_->width = width;
    cache_->height = height;
  }
  if (!cache_->texture) return;
  // At 0.5 pixels per unit, a texture 120 pixels wide covers 240 canvas units.
  Rect block = TextLayout::Place(rect, static_cast<float>(cache_->width) / unitsToPixels,
                                 static_cast<float>(cache_->height) / unitsToPixels, alignment);
  if (!maskable) context.SuspendClip();
  context.DrawQuad(cache_->texture->RendererTexture(),
                   {0, 0, static_cast<float>(cache_->width), static_cast<float>(cache_->height)},
                   o->WorldMatrix(), block, Color{1, 1, 1, color.a});
  if (!maskable) context.ResumeClip();
}

}  // namespace engine
