#pragma once

#include <memory>
#include <string>

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text_layout.h"

namespace engine {

class Texture;

/// Text in a UI rectangle, in the DejaVu fonts: size in canvas units, colour,
/// alignment, wrapping at the rectangle's width, and rich-text colour tags
/// ("<color=yellow>GA log:</color>", "<color=#ff8800>…</color>").
class Text : public Cloneable<Text, Graphic> {
 public:
  Text();
  Text(const Text& other);
  ~Text() override;

  std::string text;
  float fontSize = 48;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1;

  void Draw(DrawContext& context) override;
  /// The text without its markup, as a reader sees it.
  std::string PlainText() const;
  /// How wide the text is set on unwrapped lines (the longest, when it has line breaks), in
  /// canvas units at its font size: what a layout needs to make room for it.
  float PreferredWidth() const;

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
};

}  // namespace engine
