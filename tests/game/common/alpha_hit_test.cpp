/*
 * Adding the component is enough to set the image's alpha threshold to 0.1: the value is read with
 * no frame stepped in between. On an object that has no image it logs a warning with the object's
 * name, so the misplaced component can be found.
 */
#include "game/common/alpha_hit.h"

#include <gtest/gtest.h>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/image.h"
#include "tests/game/common/log_capture.h"
#include "tests/support/world_fixture.h"

namespace JVT::Common {
namespace {

using AlphaHitTest = engine::WorldTest;

TEST_F(AlphaHitTest, SetsTheImageHitThresholdWhenCreated) {
  engine::SceneObject* object = engine::World::CreateUIObject("Cloud");
  auto* image = object->AddComponent<engine::Image>();
  object->AddComponent<AlphaHit>();
  EXPECT_FLOAT_EQ(image->alphaHitTestMinimumThreshold, 0.1f);

  LogCapture log;
  engine::World::CreateUIObject("Bare")->AddComponent<AlphaHit>();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "'Bare' has no image"));
}

}  // namespace
}  // namespace JVT::Common
