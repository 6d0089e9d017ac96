#include "platform/engine/ui/font_library.h"

#include <gtest/gtest.h>

#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/ui/backend/font_rasteriser.h"

namespace engine {
namespace {

TEST(FontLibraryTest, OpensEachSizeOnceAndClosesThemAll) {
  EngineContext engine;
  FontFace* regular = FontLibrary::Get(20, false);
  ASSERT_NE(regular, nullptr);
  EXPECT_EQ(FontLibrary::Get(20, false), regular);
  ASSERT_NE(FontLibrary::Get(20, true), nullptr);
  EXPECT_EQ(FontLibrary::OpenCount(), 2u);

  FontLibrary::CloseAll();
  EXPECT_EQ(FontLibrary::OpenCount(), 0u);
  // The rasteriser was stopped with the fonts; a later Get starts it again.
  FontFace* reopened = FontLibrary::Get(20, false);
  ASSERT_NE(reopened, nullptr);
  EXPECT_GT(FontRasteriser::Width(reopened, "Pimbo"), 0);
  FontLibrary::CloseAll();
}

}  // namespace
}  // namespace engine
