/*
 * Checks when a texture keeps its pixels in memory and when it drops them and reads them again. A
 * texture made from a file gives its pixels up once the renderer has its copy, and asking for
 * alpha brings them back from disk. Pixels that were written to, or never had a file, stay, as no
 * file could restore them. The last test decodes PNG bytes straight from memory, with no renderer.
 */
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
    // Byte 3 of each RGBA group is alpha: pixel (1, 1) starts at (1 * 4 + 1) * 4 = 20, so byte 23
    // becomes 255.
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
  // x 1 falls in the opaque half and x 3 in the clear one, so both answers being right shows the
  // file was really read again.
  EXPECT_FLOAT_EQ(texture->AlphaAt(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(texture->AlphaAt(3, 0), 0.0f);
  EXPECT_TRUE(texture->HoldsPixels());

  // A renderer made anew needs a fresh copy, read from the file again.
  Renderer::Shutdown();
  ASSERT_TRUE(Renderer::Init(true, 64, 64, ""));
  auto drawn = Texture::FromFile(file);
  // Drawing drops the pixels, so the next renderer can't be served from memory.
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
  // Drawing again is when an unwritten file texture would drop its pixels; a reread would then
  // give alpha 255 at (0, 0) instead of 0.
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
  // The file had alpha 255 at this pixel, so 0 is the fallback and not the old content.
  EXPECT_FLOAT_EQ(texture->AlphaAt(0, 0), 0.0f);
  // Encoding still yields bytes rather than an empty result.
  EXPECT_EQ(texture->EncodePng().empty(), false);
}

// Files that are not RGBA already go through the library's conversion: an RGB file comes
// out opaque, a palette file with one transparent entry comes out with that entry clear.
TEST(TextureDecodeTest, RgbAndPaletteFilesComeOutAsRgba) {
  const std::vector<uint8_t> rgb = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01,
                                    0x08, 0x02, 0x00, 0x00, 0x00, 0x7b, 0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00,
                                    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0x00, 0x04,
                                    0xff, 0x01, 0x07, 0x00, 0x01, 0xff, 0xe2, 0x23, 0x9e, 0x59, 0x00, 0x00,
                                    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  const std::vector<uint8_t> palette = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
      0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00,
      0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0x00, 0xff, 0x00, 0x0a, 0x14, 0x1e, 0xb6, 0x35, 0x11, 0xa3,
      0x00, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x40, 0xe6, 0xd8, 0x66, 0x00, 0x00, 0x00, 0x0b,
      0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0xbf, 0x7a,
      0x3f, 0x4a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

  auto fromRgb = Texture::FromEncoded(rgb);
  ASSERT_NE(fromRgb, nullptr);
  // Two pixels of four bytes each: the RGB file has no alpha of its own, so 255 is filled in.
  EXPECT_EQ(std::vector<uint8_t>(fromRgb->Pixels(), fromRgb->Pixels() + 8),
            (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));

  auto fromPalette = Texture::FromEncoded(palette);
  ASSERT_NE(fromPalette, nullptr);
  EXPECT_FLOAT_EQ(fromPalette->AlphaAt(0, 0), 0.0f);
  // Bytes 4 to 7 are the second pixel, whose palette entry is not the transparent one and so gets
  // alpha 255.
  EXPECT_EQ(std::vector<uint8_t>(fromPalette->Pixels() + 4, fromPalette->Pixels() + 8),
            (std::vector<uint8_t>{10, 20, 30, 255}));
}

}  // namespace
}  // namespace engine
