/*
 * Pins down how a sheet cuts out a run of frames: the start and end indexes both belong to the
 * result, and a range that doesn't fit gives an empty list, not a shortened one.
 */
#include "game/animation/sprite_sheet_so.h"

#include <gtest/gtest.h>

#include "platform/engine/render/sprite.h"

namespace {

using AnimationSheet::SpriteSheetSO;

TEST(SpriteSheetSOTest, CustomListTakesBothEndsAndRefusesRangesOutsideTheSheet) {
  engine::Sprite frames[4];
  SpriteSheetSO sheet;
  for (engine::Sprite& frame : frames) sheet.listSprites.push_back(&frame);

  EXPECT_EQ(sheet.GetCustomList(1, 2), (std::vector<engine::Sprite*>{&frames[1], &frames[2]}));
  EXPECT_EQ(sheet.GetCustomList(3, 3), (std::vector<engine::Sprite*>{&frames[3]}));
  // Four frames make 3 the last index, so {2, 4} ends one past it, and {3, 2} is refused for
  // running backwards.
  for (auto [start, end] : {std::pair{-1, 2}, {2, 4}, {3, 2}}) {
    EXPECT_TRUE(sheet.GetCustomList(start, end).empty()) << start << ".." << end;
  }
}

}  // namespace
