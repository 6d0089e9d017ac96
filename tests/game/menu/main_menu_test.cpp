// The main menu's two ways in, its intro clip and its title screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/menu/main_menu_animation.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/video/video_player.h"
#include "tests/game/menu/menu_scene_fixture.h"

namespace {

using engine::SceneObject;
using engine::World;

class MainMenuTest : public MenuSceneTest {
 protected:
  void ExpectTheClipToFadeThenTheMusic(engine::VideoPlayer* player, double end);
};

TEST_F(MainMenuTest, FirstVisitPlaysTheIntroOverTheTitleScreen) {
  OpenMenu();
  EXPECT_TRUE(Shown("introVideoPlayerGO"));
  EXPECT_TRUE(Shown("titleScreen"));
  EXPECT_TRUE(Shown("sceneFader"));
  EXPECT_FALSE(Shown("selectLevelPanel"));
  EXPECT_FALSE(Shown("selectThemePanel"));
  EXPECT_TRUE(GameManager::Instance()->isFirstInitMainMenu);
}

TEST_F(MainMenuTest, ReturningFromALevelOpensItsThemesLevelsWithoutTheVideo) {
  ReturnFromLevel("Ocean");
  EXPECT_FALSE(Shown("introVideoPlayerGO"));
  EXPECT_TRUE(Shown("selectLevelPanel"));
  EXPECT_TRUE(Shown("selectThemePanel")) << "the theme panel lies open beneath";
  EXPECT_TRUE(Shown("sceneFader"));
  EXPECT_TRUE(GameManager::Instance()->isFirstInitThemeGameplay) << "the next level plays the full intro";
  EXPECT_NE(World::FindAny("Octopus"), nullptr) << "Ocean's levels are laid out";
  EXPECT_FALSE(Logged("GA log")) << "no interstitial is loaded: none shown, none reported";
}

TEST_F(MainMenuTest, PlayButtonRaisesTheThemeEventThenPlaysTheClick) {
  OpenTitle();
  engine::Subscription listener =
      GameManager::OnShowSelectThemePanel.Subscribe([this](int) { heard.push_back("theme panel"); });
  Tap("playButton");
  listener.Reset();
  EXPECT_EQ(heard, (std::vector<std::string>{"theme panel", "play Button"}));
  EXPECT_TRUE(Shown("selectThemePanel"));
}

// What follows the clip's end, from `end`: the fade, the menu music a second later, no video.
void MainMenuTest::ExpectTheClipToFadeThenTheMusic(engine::VideoPlayer* player, double end) {
  StepSeconds(0.5);
  EXPECT_GT(player->cameraAlpha, 0.3f);
  EXPECT_LT(player->cameraAlpha, 0.7f) << "half way through the fade";
  StepSeconds(1.0 - 0.5 - kSlack);
  EXPECT_TRUE(heard.empty()) << "no music before the second is up";
  StepSeconds(2 * kSlack);
  ASSERT_EQ(heard, (std::vector<std::string>{"play MainMenu"}));
  EXPECT_NEAR(soundTimes.back() - end, 1.0, kSlack);
  EXPECT_FALSE(Shown("introVideoPlayerGO"));
  EXPECT_LE(player->cameraAlpha, 0.05f);
}

TEST_F(MainMenuTest, MenuMusicStartsOneSecondAfterTheClipEndsAndTheVideoGoes) {
  OpenMenu();
  auto* player = Get<engine::VideoPlayer>("introVideoPlayerGO");
  ASSERT_NE(player, nullptr);
  Step(10);
  double end = engine::Time::UnscaledTime();
  player->onLoopPointReached.Raise();
  ExpectTheClipToFadeThenTheMusic(player, end);
}

class MainMenuSkipTest : public MainMenuTest, public ::testing::WithParamInterface<const char*> {};

// A key or a tap anywhere while the clip plays ends it as its end would; the tap is the
// clip's, not the play button's beneath it, and the clip's own end later changes nothing.
TEST_P(MainMenuSkipTest, AKeyOrATapDuringTheClipEndsItAsItsEndWould) {
  OpenMenu();
  auto* player = Get<engine::VideoPlayer>("introVideoPlayerGO");
  ASSERT_NE(player, nullptr);
  StepSeconds(1.0);
  ASSERT_TRUE(player->IsPlaying());
  double skippedAt = engine::Time::UnscaledTime();
  if (std::string(GetParam()) == "key") {
    engine::Input::FeedKey("escape");
    Step();
  } else {
    Tap("playButton");
  }
  EXPECT_FALSE(player->IsPlaying()) << "the picture holds for the fade";
  EXPECT_FALSE(Shown("selectThemePanel"));
  EXPECT_TRUE(heard.empty()) << "no click either";
  player->onLoopPointReached.Raise();
  ExpectTheClipToFadeThenTheMusic(player, skippedAt);
  heard.clear();
  Tap("playButton");
  EXPECT_TRUE(Shown("selectThemePanel")) << "the title screen answers once the clip is gone";
}

INSTANTIATE_TEST_SUITE_P(Ways, MainMenuSkipTest, ::testing::Values("key", "tap"));

// Tapped in its first moments, the clip is hardly seen: it goes at once and uncovers the
// title, the arrival's fade-in too, and the music still waits its second.
TEST_F(MainMenuTest, AClipSkippedAtOnceUncoversTheTitleWithNoFade) {
  OpenMenu();
  auto* player = Get<engine::VideoPlayer>("introVideoPlayerGO");
  auto* overlay = Get<engine::Image>("sceneFader");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(overlay, nullptr);
  double skippedAt = engine::Time::UnscaledTime();
  engine::Input::FeedKey("space");
  Step();
  EXPECT_FALSE(player->IsEnabled());
  EXPECT_EQ(overlay->color.a, 0.0f);
  StepSeconds(1.0 - kSlack);
  EXPECT_TRUE(heard.empty()) << "no music before the second is up";
  StepSeconds(2 * kSlack);
  ASSERT_EQ(heard, (std::vector<std::string>{"play MainMenu"}));
  EXPECT_NEAR(soundTimes.back() - skippedAt, 1.0, kSlack);
  EXPECT_FALSE(Shown("introVideoPlayerGO"));
}

TEST_F(MainMenuTest, AClipThatCannotPlayEndsAtOnceSoTheMenuIsNotLeftSilent) {
  engine::World::LoadScene(MainMenuScene::kName);
  Step();  // the menu is built, its video not yet switched on
  auto* player = Get<engine::VideoPlayer>("introVideoPlayerGO");
  ASSERT_NE(player, nullptr);
  player->url = "/nonexistent/intro.mp4";
  Step();
  heard.clear();
  double end = engine::Time::UnscaledTime();
  EXPECT_TRUE(Logged("/nonexistent/intro.mp4"));
  ExpectTheClipToFadeThenTheMusic(player, end);
}

TEST_F(MainMenuTest, TitleDecorationsSwingBackAndForthOnTheirOwnClocks) {
  OpenMenu();
  auto* motion = Get<MainMenuAnimation>("titleScreen");
  ASSERT_NE(motion, nullptr);
  SceneObject* planet1 = Object("planet1");
  SceneObject* rocket = Object("rocket");
  // The swings began on the menu's first frame; a frame or so of slack either way.
  const float rocketSlack = 1.0f / 1.5f * static_cast<float>(kSlack);
  // The start positions are kept in the decorations' parents; the moves are world units.
  auto world = [](const SceneObject* o, engine::Vec3 local) {
    engine::Vec2 p = o->Parent()->WorldMatrix().Apply({local.x, local.y});
    return engine::Vec3{p.x, p.y, 0};
  };
  const engine::Vec3 planetStart = world(planet1, motion->planet1StartPos);
  const engine::Vec3 rocketStart = world(rocket, motion->rocketStartPos);

  StepSeconds(1.5);
  EXPECT_NEAR(planet1->Position().y - planetStart.y, 0.5f * 1.5f / 2.0f, 0.02f) << "linear, 2 s one way";
  EXPECT_NEAR(rocket->Position().x - rocketStart.x, 1.0f, rocketSlack) << "the far corner at 1.5 s";
  EXPECT_NEAR(rocket->Position().y - rocketStart.y, 1.0f, rocketSlack);
  EXPECT_LT(Object("planet2")->EulerAngles().z, 0.0f);
  EXPECT_GT(Object("pimbo")->EulerAngles().z, 0.0f);

  StepSeconds(1.5);
  EXPECT_NEAR(rocket->Position().x, rocketStart.x, rocketSlack) << "and back again";
  StepSeconds(1.0);
  EXPECT_NEAR(planet1->Position().y, planetStart.y, 0.02f) << "up in 2 s, down in 2 s";
}

TEST_F(MainMenuTest, EveryMenuListenerGoesWithItsScene) {
  OpenTitle();
  Tap("playButton");
  Tap("Animals");
  ASSERT_TRUE(Shown("selectLevelPanel"));
  World::LoadScene("Elsewhere");
  Step();
  EXPECT_TRUE(GameManager::OnShowSelectThemePanel.Empty());
  EXPECT_TRUE(GameManager::OnChangeTheme.Empty());
  EXPECT_TRUE(GameManager::OnShowSelectLevelPanel.Empty());
  EXPECT_TRUE(GameManager::OnShowSelectLevelButton.Empty());
  EXPECT_TRUE(GameManager::OnLoadAdsFail.Empty());
}

}  // namespace
