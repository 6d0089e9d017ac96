#include "platform/engine/runtime/main_loop.h"

#include <gtest/gtest.h>

#include "platform/engine/core/world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/ui/font_library.h"

namespace engine {
namespace {

TEST(MainLoopTest, ShutdownClosesTheRendererAndEveryFont) {
  ASSERT_TRUE(MainLoop::Start({.headless = true, .width = 64, .height = 64}));
  ASSERT_NE(FontLibrary::Get(24, false), nullptr);
  MainLoop::Shutdown();
  EXPECT_FALSE(Renderer::IsOpen());
  EXPECT_EQ(FontLibrary::OpenCount(), 0u);
  World::Reset();
}

}  // namespace
}  // namespace engine
