/*
 * Checks what loading a sprite settles at once and what it leaves for later. The size comes with
 * the load, the pixels wait for first use, and a JSON sidecar beside the picture can place a
 * trimmed piece in a larger canvas. Each test writes its files under the content root before it
 * loads them.
 */
#include "platform/engine/render/sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override { Resources::SetContentRoot(root); }
  void WritePng(const std::string& name, int w, int h, uint8_t alpha) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 200);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = alpha;
    std::vector<uint8_t> png = Texture::FromPixels(w, h, pixels.data())->EncodePng();
    std::ofstream(root / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  TempFolder folder;
  // Initialised from folder, so it has to be declared after it.
  fs::path root = folder.path;
  EngineContext engine;
};

TEST_F(SpriteTest, KnowsItsSizeAtOnceAndReadsPixelsWhenFirstUsed) {
  WritePng("wide.png", 8, 4, 255);
  Sprite* sprite = Resources::Load<Sprite>("wide.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->PixelSize(), (Vec2{8, 4}));
  EXPECT_EQ(sprite->canvasSize, (Vec2{8, 4}));
  fs::remove(root / "wide.png");  // the pixels were not read yet: they are gone now
  EXPECT_EQ(sprite->GetTexture(), nullptr);
}

TEST_F(SpriteTest, TrimmedPieceSitsAtItsPlaceInTheCanvas) {
  WritePng("piece.png", 2, 2, 255);
  // The offset counts from the top left: 2 rows down and 2 high is 6 to 8 counted from the bottom,
  // hence y 0.6 to 0.8.
  std::ofstream(root / "piece.sprite.json")
      << R"({"canvas": [10, 10], "offset": [6, 2], "pixelsPerUnit": 5})";
  Sprite* piece = Resources::Load<Sprite>("piece.png");
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->IsTrimmed());
  // The whole canvas counts, 10 pixels / 5 per unit = 2, not the piece's own 2 / 5 = 0.4.
  EXPECT_EQ(piece->WorldSize(), (Vec2{2, 2}));
  // Fractions with the origin bottom left: the piece covers x 0.6..0.8 and y 0.6..0.8.
  EXPECT_FLOAT_EQ(piece->AlphaAtCanvas({0.7f, 0.7f}), 1.0f);
  EXPECT_FLOAT_EQ(piece->AlphaAtCanvas({0.3f, 0.7f}), 0.0f);
}

TEST_F(SpriteTest, BrokenPictureOrSidecarCountsAsMissing) {
  std::ofstream(root / "garbage.png") << "not a picture";
  EXPECT_EQ(Resources::Load<Sprite>("garbage.png"), nullptr);
  // Here the picture itself is good, so the broken sidecar alone fails the load.
  WritePng("ok.png", 2, 2, 255);
  std::ofstream(root / "ok.sprite.json") << "{ broken";
  EXPECT_EQ(Resources::Load<Sprite>("ok.png"), nullptr);
}

}  // namespace
}  // namespace engine
