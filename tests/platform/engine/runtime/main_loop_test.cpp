#include "platform/engine/runtime/main_loop.h"

#include <gtest/gtest.h>

#include "platform/engine/core/world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/ui/font_library.h"

namespace engine {
namespace {

// The loop's shutdown ends the scene at once, so its last hooks still reach the program's
// log; the renderer and the fonts are the context's to close, after everything else.
TEST(MainLoopTest, ShutdownEndsTheSceneAndLeavesTheDevicesToTheContext) {
  EngineContext engine;
  ASSERT_TRUE(MainLoop::Start({.headless = true, .width = 64, .height = 64}));
  ASSERT_NE(FontLibrary::Get(24, false), nullptr);
  World::CreateObject("Leaving");
  MainLoop::Shutdown();
  EXPECT_TRUE(World::Roots().empty());
  EXPECT_TRUE(Renderer::IsOpen());
  EXPECT_EQ(FontLibrary::OpenCount(), 1u);
}

}  // namespace
}  // namespace engine
