#include "game/scenes/gameplay/ribbon_sizer.h"

#include <algorithm>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/text.h"

namespace {

// Room between the words and the plate's rounded ends.
constexpr float kPadding = 40;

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
  const float wordsWidth = words->PreferredWidth();
  const float width =
      std::clamp(wordsWidth + endsWidth + 2 * kPadding, std::min(minWidth, maxWidth), maxWidth);
  const float room = std::max(1.0f, width - endsWidth - 2 * kPadding);
  if (wordsWidth > room) words->fontSize = fontSize * room / wordsWidth;
  Owner()->Rect().sizeDelta.x = width;
  words->Owner()->Rect().sizeDelta.x = room;
}
