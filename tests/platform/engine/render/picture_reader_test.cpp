#include "platform/engine/render/picture_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/main_loop.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameSize = 64;

// Colours and alpha that change from pixel to pixel, with clear, half-clear and opaque parts,
// so that a picture read wrongly (rows shifted, alpha dropped or premultiplied) shows.
std::vector<uint8_t> Pattern(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 13);
      p[2] = static_cast<uint8_t>((x + y) * 3);
      p[3] = x % 3 == 0 ? 0 : (y % 2 == 0 ? 128 : 255);
    }
  }
  return rgba;
}

fs::path WritePicture(const TempFolder& folder, const std::string& name, int width, int height) {
  const std::vector<uint8_t> png =
      Texture::FromPixels(width, height, Pattern(width, height).data())->EncodePng();
  return folder.Write(name, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

std::vector<uint8_t> PixelsOf(const Texture& texture) {
  const uint8_t* first = texture.Pixels();
  return {first, first + static_cast<size_t>(texture.Width()) * texture.Height() * 4};
}

void ExpectSamePicture(const Texture& read, const Texture& expected) {
  ASSERT_EQ(read.Width(), expected.Width());
  ASSERT_EQ(read.Height(), expected.Height());
  EXPECT_EQ(PixelsOf(read), PixelsOf(expected));
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x)
      ASSERT_EQ(read.AlphaAt(x, y), expected.AlphaAt(x, y)) << x << "," << y;
  }
}

// A headless 64 x 64 frame showing one world unit as one pixel, on black.
class PictureReaderTest : public WorldTest {
 protected:
  void SetUp() override { OpenScene(); }

  void OpenScene() {
    ASSERT_TRUE(Renderer::Init(true, kFrameSize, kFrameSize, ""));
    MainLoop::InstallSystems();
    Resources::SetContentRoot(folder.path);
    auto* camera = World::CreateObject("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = kFrameSize / 2.0f;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  void RestartScene() {
    RestartEngine();
    OpenScene();
  }

  // Shows the sprite `width` pixels wide at the frame's centre.
  SceneObject* Show(Sprite* sprite, float width) {
    SceneObject* object = World::CreateObject("Picture");
    object->AddComponent<SpriteRenderer>()->sprite = sprite;
    ShowAt(object, sprite, width);
    return object;
  }
  static void ShowAt(SceneObject* object, const Sprite* sprite, float width) {
    const float scale = width * sprite->pixelsPerUnit / sprite->PixelSize().x;
    object->SetLocalScale({scale, scale, 1});
  }

  std::vector<uint8_t> Frame() {
    const fs::path file = folder.path / "frame.png";
    EXPECT_TRUE(Renderer::SaveLastFrame(file));
    auto frame = Texture::FromFile(file);
    return frame ? PixelsOf(*frame) : std::vector<uint8_t>{};
  }
  static std::vector<uint8_t> BlackFrame() {
    std::vector<uint8_t> black(static_cast<size_t>(kFrameSize) * kFrameSize * 4, 0);
    for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
    return black;
  }

  TempFolder folder;
};

TEST_F(PictureReaderTest, ReadOnAWorkerGivesThePixelsReadOnDemandGives) {
  struct Case {
    const char* what;
    int width, height;
  };
  const Case cases[] = {{"one pixel", 1, 1},
                        {"odd sizes, with clear and half-clear parts", 17, 9},
                        {"larger than the frame", 160, 100}};
  PictureReader reader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = WritePicture(folder, "picture.png", c.width, c.height);
    auto read =
        Texture::FromRead(file, reader.Read(file, PictureReader::DecodedBytes(c.width, c.height)).get());
    auto onDemand = Texture::FromFile(file);
    ASSERT_TRUE(read && onDemand);
    ExpectSamePicture(*read, *onDemand);
  }
}

// The device lets the pixels of a picture larger than the frame go once it holds a smaller copy;
// shown at a new size, the picture's pixels come back, read ahead or asked for by the device,
// and the frame is the one a picture read fresh and shown at that size draws (it used to stay
// drawn from its smaller copy, its pixels never asked back).
TEST_F(PictureReaderTest, APictureDrawnAtANewSizeAfterItsPixelsWentLooksAsIfReadFresh) {
  WritePicture(folder, "landscape.png", 160, 100);
  constexpr float kFirstWidth = 40, kNewWidth = 60;

  Show(Resources::Load<Sprite>("landscape.png"), kNewWidth);
  Step(3);
  const std::vector<uint8_t> expected = Frame();
  ASSERT_NE(expected, BlackFrame());

  for (bool readAhead : {true, false}) {
    SCOPED_TRACE(readAhead ? "read ahead" : "asked for by the device");
    RestartScene();
    Sprite* sprite = Resources::Load<Sprite>("landscape.png");
    SceneObject* object = Show(sprite, kFirstWidth);
    Step(3);
    Texture* texture = sprite->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->HoldsPixels());
    if (readAhead) {
      sprite->ReadAhead();
      EXPECT_TRUE(texture->HeldForNextDraw());
    }
    ShowAt(object, sprite, kNewWidth);
    Step(20);
    EXPECT_EQ(Frame(), expected);
    EXPECT_FALSE(texture->HeldForNextDraw()) << "the draw it was read for used the mark";
    EXPECT_FALSE(texture->HoldsPixels()) << "the device has them: they are not held twice";
  }
}

TEST_F(PictureReaderTest, AMarkNeverUsedGoesWithThePixelsItKept) {
  WritePicture(folder, "landscape.png", 160, 100);
  Sprite* sprite = Resources::Load<Sprite>("landscape.png");
  Show(sprite, 40);
  Step(3);
  Texture* texture = sprite->GetTexture();
  ASSERT_NE(texture, nullptr);
  sprite->ReadAhead();
  Step(static_cast<int>(Texture::kHeldFrames) + 60);  // looked at every 30 frames
  EXPECT_FALSE(texture->HeldForNextDraw());
  EXPECT_FALSE(texture->HoldsPixels());
}

TEST_F(PictureReaderTest, AFileThatCannotBeReadAheadLogsItsNameAndDrawsNothing) {
  const fs::path good = WritePicture(folder, "good.png", 8, 8);
  std::string png;
  {
    auto whole = Texture::FromFile(good);
    const std::vector<uint8_t> bytes = whole->EncodePng();
    png.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;  // empty: removed after the sprite learned its size
  };
  const Case cases[] = {
      {"missing by the time it is read", "missing.png", ""},
      {"cut off after its header", "cut.png", png.substr(0, 40)},
      {"a header over garbage", "garbage.png", png.substr(0, 33) + std::string(200, '\x5a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartScene();
    const fs::path file = folder.Write(c.name, c.bytes.empty() ? png : c.bytes);
    Sprite* sprite = Resources::Load<Sprite>(c.name);
    ASSERT_NE(sprite, nullptr) << "its size comes from the header alone";
    if (c.bytes.empty()) fs::remove(file);
    Show(sprite, 32);

    LogCapture log;
    sprite->ReadAhead();
    Step(2);
    EXPECT_EQ(sprite->GetTexture(), nullptr);
    EXPECT_EQ(Frame(), BlackFrame());
    ASSERT_EQ(log.Errors().size(), 1u) << "read once, not every frame";
    EXPECT_NE(log.Errors()[0].find(c.name), std::string::npos) << log.Errors()[0];
  }

  // Read on a worker directly, the result says why, and no texture comes of it.
  PictureReader reader;
  PictureReader::Result result = reader.Read(folder.path / "never.png", 64).get();
  EXPECT_FALSE(result.pixels);
  EXPECT_FALSE(result.why.empty());
}

// Once drawn, the pixels of a picture larger than the frame go; its file then gone, the picture
// read ahead for a new size answers as transparent with an error line once the device, the size
// staying, asks for its pixels, rather than failing.
TEST_F(PictureReaderTest, AFileGoneBeforeItIsReadAheadAgainDrawsTransparent) {
  const fs::path file = WritePicture(folder, "landscape.png", 160, 100);
  Sprite* sprite = Resources::Load<Sprite>("landscape.png");
  SceneObject* object = Show(sprite, 40);
  Step(3);
  ASSERT_NE(sprite->GetTexture(), nullptr);
  fs::remove(file);

  LogCapture log;
  sprite->ReadAhead();
  ShowAt(object, sprite, 60);
  Step(20);
  EXPECT_EQ(Frame(), BlackFrame());
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_NE(log.Errors()[0].find("landscape.png"), std::string::npos) << log.Errors()[0];
}

// Every file is larger than the budget, so each is read alone: all still come, whole.
TEST_F(PictureReaderTest, FilesLargerThanTheBudgetAreEachReadInTurn) {
  PictureReader reader(1);
  std::vector<fs::path> files;
  std::vector<std::future<PictureReader::Result>> reads;
  for (int i = 0; i < 6; ++i) {
    files.push_back(WritePicture(folder, "picture" + std::to_string(i) + ".png", 30 + i, 20));
    reads.push_back(reader.Read(files.back(), PictureReader::DecodedBytes(30 + i, 20)));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].filename().string());
    auto read = Texture::FromRead(files[i], reads[i].get());
    auto onDemand = Texture::FromFile(files[i]);
    ASSERT_TRUE(read && onDemand);
    ExpectSamePicture(*read, *onDemand);
  }
}

// Files still waiting when the reader closes are given up with a reason, none left hanging.
TEST_F(PictureReaderTest, ClosingTheReaderAnswersEveryFileAsked) {
  std::vector<std::future<PictureReader::Result>> reads;
  {
    PictureReader reader(1);
    for (int i = 0; i < 8; ++i) {
      const fs::path file = WritePicture(folder, "picture" + std::to_string(i) + ".png", 200, 200);
      reads.push_back(reader.Read(file, PictureReader::DecodedBytes(200, 200)));
    }
  }
  for (auto& read : reads) {
    ASSERT_EQ(read.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    PictureReader::Result result = read.get();
    EXPECT_TRUE(result.pixels || !result.why.empty());
  }
}

// Pictures larger than the frame whose pixels together pass the reader's budget are all read
// before the first frame, which then looks as it would had each been read as it was drawn.
TEST_F(PictureReaderTest, PreparingTheFirstFrameReadsEveryPictureItShows) {
  constexpr int kSide = 1200;  // three of them pass the default budget
  static_assert(3 * size_t{kSide} * kSide * 4 > PictureReader::kDefaultBudget);
  const char* names[] = {"back.png", "middle.png", "front.png"};
  for (const char* name : names) WritePicture(folder, name, kSide, kSide);
  auto showAll = [&] {
    std::vector<Sprite*> sprites;
    float width = 60;
    for (const char* name : names) {
      sprites.push_back(Resources::Load<Sprite>(name));
      Show(sprites.back(), width)->SetPosition({0, 0, 0});
      width -= 20;
    }
    return sprites;
  };

  showAll();
  Step(3);
  const std::vector<uint8_t> expected = Frame();

  RestartScene();
  std::vector<Sprite*> sprites = showAll();
  Renderer::PrepareFirstFrame();
  for (Sprite* sprite : sprites) EXPECT_FALSE(sprite->NeedsReading());
  Step(3);
  EXPECT_EQ(Frame(), expected);
}

}  // namespace
}  // namespace engine
