#include "platform/engine/render/texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime/engine_context.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A 4x2 picture: opaque left half, transparent right half.
class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = folder.path / "texture_test.png";
    std::vector<uint8_t> rgba(4 * 2 * 4, 100);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) rgba[(y * 4 + x) * 4 + 3] = x < 2 ? 255 : 0;
    std::vector<uint8_t> png = Texture::FromPixels(4, 2, rgba.data())->EncodePng();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    ASSERT_TRUE(Renderer::Init(true, 64, 64, ""));
  }
  TempFolder folder;
  fs::path file;
  EngineContext engine;
};

TEST_F(TextureTest, FileTextureLetsItsPixelsGoOnceDrawnAndReadsThemBack) {
  auto texture = Texture::FromFile(file);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(texture->RendererTexture(), nullptr);
  EXPECT_FALSE(texture->HoldsPixels());
  EXPECT_EQ(texture->Width(), 4);
  EXPECT_FLOAT_EQ(texture->AlphaAt(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(texture->AlphaAt(3, 0), 0.0f);
  EXPECT_TRUE(texture->HoldsPixels());

  // A renderer made anew needs a fresh copy, read from the file again.
  Renderer::Shutdown();
  ASSERT_TRUE(Renderer::Init(true, 64, 64, ""));
  auto drawn = Texture::FromFile(file);
  drawn->RendererTexture();
  Renderer::Shutdown();
  ASSERT_TRUE(Renderer::Init(true, 64, 64, ""));
  EXPECT_NE(drawn->RendererTexture(), nullptr);
  EXPECT_FALSE(drawn->HoldsPixels());
}

TEST_F(TextureTest, WrittenOrInMemoryPixelsStay) {
  auto written = Texture::FromFile(file);
  written->RendererTexture();
  written->Pixels()[3] = 0;  // the first pixel made transparent: the file no longer has it
  written->MarkDirty(0, 0, 1, 1);
  written->RendererTexture();
  EXPECT_TRUE(written->HoldsPixels());
  EXPECT_FLOAT_EQ(written->AlphaAt(0, 0), 0.0f);

  auto made = Texture::FromPixels(2, 2);
  made->RendererTexture();
  EXPECT_TRUE(made->HoldsPixels());
}

TEST_F(TextureTest, FileGoneAfterDrawingAnswersTransparent) {
  auto texture = Texture::FromFile(file);
  texture->RendererTexture();
  fs::remove(file);
  EXPECT_FLOAT_EQ(texture->AlphaAt(0, 0), 0.0f);
  EXPECT_EQ(texture->EncodePng().empty(), false);
}

}  // namespace
}  // namespace engine
