/*
 * Plays a three-frame sheet through one player that drives a UI image and a sprite renderer
 * together, then stops it with the space key. The player logs a line as it shows frames, so the
 * log serves as the record of whether playback is still going. The world is stepped by hand, which
 * makes the frame reached at a given moment predictable.
 */
#include "game/animation/test_animation_sheet.h"

#include <gtest/gtest.h>

#include "game/animation/sprite_sheet_so.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/image.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/world_fixture.h"

namespace {

using AnimationSheet::TestAnimationSheet;

class TestAnimationSheetTest : public engine::WorldTest {};

TEST_F(TestAnimationSheetTest, PlaysOnBothTargetsUntilSpaceIsPressed) {
  engine::Sprite frames[3];
  AnimationSheet::SpriteSheetSO sheet;
  for (engine::Sprite& frame : frames) sheet.listSprites.push_back(&frame);
  engine::SceneObject* demo = engine::World::CreateUIObject("Demo");
  auto* image = demo->AddComponent<engine::Image>();
  auto* renderer = engine::World::CreateObject("Vehicle")->AddComponent<engine::SpriteRenderer>();
  auto* player = demo->AddComponent<TestAnimationSheet>();
  player->image = image;
  player->spriteRend = renderer;
  player->textureSheet = &sheet;
  engine::LogCapture log;

  Step(5);  // at 25 fps the second frame is due 2.4 steps after the start
  EXPECT_EQ(log.lines.front().text, "frame: 0");
  EXPECT_EQ(image->sprite, &frames[1]);
  EXPECT_EQ(renderer->sprite, &frames[1]);

  engine::Input::FeedKey("space");
  // The key is fed before this step so that the step sees it. The line count is taken afterwards
  // because two more seconds at 25 fps would add some 50 frames if the routine were still alive.
  Step();
  const size_t linesWhenStopped = log.lines.size();
  StepSeconds(2);
  EXPECT_EQ(log.lines.size(), linesWhenStopped);
  EXPECT_EQ(engine::World::RunningRoutineCount(), 0u);
}

}  // namespace
