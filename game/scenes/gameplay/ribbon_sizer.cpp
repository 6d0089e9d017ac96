#include "game/scenes/gameplay/ribbon_sizer.h"

#include <algorithm>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/text.h"

namespace {

// Room between the words and the plate's rounded ends.
constexpr float kPadding = 24;

}  // namespace

void RibbonSizer::OnLateUpdate() {
  engine::Text* words = text.Get();
  if (words && (!fitted || words->text != fittedFor)) Fit();
}

void RibbonSizer::Fit() {
  engine::Text* words = text.Get();
  if (!words) return;
  fitted = true;
  fittedFor = words->text;
  words->fontSize = fontSize;
  float wordsWidth = words->PreferredWidth();
  const float width =
      std::clamp(wordsWidth + endsWidth + 2 * kPadding, std::min(minWidth, maxWidth), maxWidth);
  const float room = std::max(1.0f, width - endsWidth - 2 * kPadding);
  // Glyphs do not shrink quite in proportion to their size: smaller again until they fit.
  for (int tries = 0; tries < 8 && wordsWidth > room; ++tries) {
    words->fontSize *= room / wordsWidth;
    wordsWidth = words->PreferredWidth();
  }
  Owner()->Rect().sizeDelta.x = width;
  words->Owner()->Rect().sizeDelta.x = room;
}
