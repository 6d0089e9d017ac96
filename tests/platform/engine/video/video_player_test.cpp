#include "platform/engine/video/video_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/texture.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/platform/engine/video/colour_clip.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

class VideoPlayerTest : public WorldTest {
 protected:
  // The url has to be in place before the player wakes, so it is added to an inactive object.
  VideoPlayer* MakePlayer(const std::string& url) {
    SceneObject* object = World::CreateObject("Intro video");
    object->SetActive(false);
    auto* player = object->AddComponent<VideoPlayer>();
    player->url = url;
    player->Listen(player->onLoopPointReached, [this] { ++ends; });
    object->SetActive(true);
    return player;
  }

  int ends = 0;
};

TEST_F(VideoPlayerTest, PlaysOnActivationOnRealTimeAndReportsTheEndOnce) {
  Time::SetTimeScale(0);
  VideoPlayer* player = MakePlayer(colour_clip::Path("colours.mp4"));
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->Width(), colour_clip::kWidth);

  StepSeconds(0.99);
  EXPECT_EQ(ends, 0);
  StepSeconds(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, DeactivatingClosesTheClipAndReactivatingStartsOver) {
  VideoPlayer* player = MakePlayer(colour_clip::Path("colours.mp4"));
  StepSeconds(0.5);
  player->Owner()->SetActive(false);
  EXPECT_FALSE(player->IsPrepared());
  player->Owner()->SetActive(true);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->Time(), 0.0);
}

TEST_F(VideoPlayerTest, AMissingClipLogsAndNeverEnds) {
  LogCapture log;
  VideoPlayer* player = MakePlayer("/nonexistent/intro.mp4");
  StepSeconds(2.0);
  EXPECT_FALSE(player->IsPrepared());
  EXPECT_FALSE(log.Errors().empty());
  EXPECT_EQ(ends, 0);
}

// Draws one frame offscreen and reads it back.
class VideoPlayerDrawTest : public VideoPlayerTest {
 protected:
  void SetUp() override {
    VideoPlayerTest::SetUp();
    World::AddSystem(FrameStage::Draw, [] { Renderer::RenderFrame(); });
  }

  std::unique_ptr<Texture> DrawFrame(int width, int height) {
    if (!Renderer::Init(true, width, height, "")) return nullptr;
    World::CreateObject("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    VideoPlayer* player = MakePlayer(colour_clip::Path("colours.mp4"));
    player->cameraAlpha = alpha;
    StepSeconds(0.25);  // frame 2, blue
    const auto file = folder.path / "frame.png";
    if (!Renderer::SaveLastFrame(file)) return nullptr;
    return Texture::FromFile(file);
  }

  static std::vector<int> PixelAt(const Texture& picture, int x, int y) {
    const std::uint8_t* p = picture.Pixels() + (static_cast<std::size_t>(y) * picture.Width() + x) * 4;
    return {p[0], p[1], p[2]};
  }

  TempFolder folder;
  float alpha = 1;
};

TEST_F(VideoPlayerDrawTest, FitsTheCameraViewKeepingTheClipsShape) {
  auto picture = DrawFrame(128, 128);
  ASSERT_NE(picture, nullptr);
  const std::vector<int> centre = PixelAt(*picture, 64, 64);
  EXPECT_LT(centre[0], 40);
  EXPECT_LT(centre[1], 40);
  EXPECT_GT(centre[2], 200) << "the frame due at 0.25 s is blue";
  EXPECT_EQ(PixelAt(*picture, 64, 8), (std::vector<int>{0, 0, 0}))
      << "bars above a wide clip on a square view";
}

TEST_F(VideoPlayerDrawTest, CameraAlphaFadesThePicture) {
  alpha = 0.5f;
  auto picture = DrawFrame(128, 72);
  ASSERT_NE(picture, nullptr);
  EXPECT_NEAR(PixelAt(*picture, 64, 36)[2], 128, 20) << "half of blue over black";
}

}  // namespace
}  // namespace engine
