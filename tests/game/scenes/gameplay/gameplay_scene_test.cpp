// The Gameplay scene's layout and its developer start, built from the built content.
#include "game/scenes/gameplay/gameplay_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/theme.h"
#include "game/scenes/developer_start.h"
#include "game/scenes/scene_registry.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/storage/prefs.h"
#include "tests/game/common/log_capture.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::SceneObject;
using engine::World;

// Sets up the engine's systems, the built content and the game's scenes around an empty world;
// each test then loads the Gameplay scene through Play.
class GameplaySceneTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::MainLoop::InstallSystems();
    engine::Resources::SetContentRoot(PIMBO_BINARY_DIR "/content");
    RegisterGameScenes();
  }
  void TearDown() override {
    // The developer start is set through a static call and is not part of the world, so it is put
    // back here; otherwise the choice of one test could reach the next.
    DeveloperStart::Set("", -1);
    WorldTest::TearDown();
  }

  // The choice is set before the scene loads, so that it is in place when the session picks its
  // level. Two frames pass before anything is checked.
  static void Play(const std::string& theme, int level) {
    DeveloperStart::Set(theme, level);
    World::LoadScene(GameplayScene::kName);
    Step(2);
  }

  /// How far the object's rectangle sticks out of the camera's view (0 when inside).
  static float Outside(const char* name) {
    SceneObject* object = World::FindAny(name);
    // A missing object counts as very far out, so it fails every limit used here instead of
    // passing as an object that fits.
    if (!object) return 1e9f;
    // The view is taken as centred on the world's origin, so a corner's distance from 0 is
    // compared with half the view. With a half height of 5, a 1024x768 window has a half width of
    // 5 * 4 / 3, about 6.67.
    float halfHeight = engine::Camera::Main()->orthographicSize;
    float halfWidth = halfHeight * engine::Screen::Aspect();
    engine::Vec2 corners[4];
    object->WorldCorners(corners);
    // Starting at 0 keeps an object inside the view from giving a negative result. With a half
    // width of 9.6, a corner at x = 10 gives 0.4, and the worst of the four corners counts.
    float worst = 0;
    for (engine::Vec2 c : corners) {
      worst = std::max({worst, std::abs(c.x) - halfWidth, std::abs(c.y) - halfHeight});
    }
    return worst;
  }
};

TEST_F(GameplaySceneTest, EveryPartTheScreenNamesIsThereUnderItsName) {
  Play("Animals", 0);
  for (const char* name :
       {"GameManager",      "AudioManager",       "backgroundImage",  "homeButton",
        "pointAndClickGO",  "coloringGO",         "jigsawGO",         "quizGO",
        "tutorialHand",     "collectionImage",    "introPanel",       "introBackgroundGroupGO",
        "introPuzzleImage", "introVerhicleImage", "introPimboImage",  "verhicleParticleTrans",
        "groundTrans",      "winScreenDialog",    "cameraShotImage",  "pimboWinImage",
        "flashScreenImage", "restartButton",      "nextButton",       "blockImage",
        "sceneFader",       "GameplayUIManager",  "LevelIntroManager"}) {
    // FindAny also finds objects that are switched off: coloringGO passes here and is checked as
    // inactive below.
    EXPECT_NE(World::FindAny(name), nullptr) << name;
  }
  EXPECT_TRUE(World::FindAny("introPanel")->ActiveSelf());
  EXPECT_TRUE(World::FindAny("sceneFader")->ActiveSelf());
  EXPECT_FALSE(World::FindAny("coloringGO")->ActiveSelf());
}

// What the child must see stays on screen from 4:3 to 21:9, for both themes' layouts.
TEST_F(GameplaySceneTest, TheScreenFitsFromFourByThreeToTwentyOneByNine) {
  struct Size {
    int width, height;
  };
  for (const char* theme : {"Animals", "Ocean"}) {
    for (Size size : {Size{1024, 768}, Size{1920, 1080}, Size{2520, 1080}}) {
      // Set before Play, so that the scene is laid out in the window it is judged in.
      engine::Screen::SetSize(size.width, size.height);
      Play(theme, 0);
      std::string where =
          std::string(theme) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
      for (const char* name : {"homeButton", "introPuzzleImage"})
        EXPECT_LE(Outside(name), 0) << name << ", " << where;
      // The waits add up: the jump is judged 3.1 seconds after Play and the walk at 3.1 + 3.6 =
      // 6.7 seconds.
      StepSeconds(3.1);
      EXPECT_LE(Outside("introPimboImage"), 20) << "after the jump, " << where;
      StepSeconds(3.6);
      EXPECT_LE(Outside("introPimboImage"), 20) << "after the walk, " << where;

      // The events of the level's end are raised by hand, so the win screen comes up without the
      // minigames being played; its parts get 4.5 seconds to arrive before they are measured.
      GameManager::OnOpenGiftBox.Raise();
      GameManager::OnFinishQuiz.Raise();
      StepSeconds(4.5);
      for (const char* name :
           {"collectionImage", "restartButton", "nextButton", "cameraShotImage", "pimboWinImage"}) {
        EXPECT_LE(Outside(name), 0) << name << ", " << where;
      }
    }
  }
}

TEST_F(GameplaySceneTest, TheDeveloperStartPicksTheThemeAndLevel) {
  Play("Ocean", 2);
  GameManager* session = GameManager::Instance();
  EXPECT_EQ(session->currentTheme->name, "Ocean");
  EXPECT_EQ(session->currentLevelId, 2);
  // Compares pointers, so the session must hold the theme's own level and not an equal one. Levels
  // count from 0, which makes level 2 the third in the list.
  EXPECT_EQ(session->currentLevel, session->currentTheme->levels[2]);
}

TEST_F(GameplaySceneTest, AnUnknownThemeOrLevelFallsBackToTheFirstLevelOfAnimals) {
  struct Case {
    const char* theme;
    int level;
    const char* error;
  };
  // Both cases ask for a level other than 0, so an id of 0 can only come from the fallback.
  for (Case c : {Case{"Space", 1, "no theme 'Space'"}, Case{"Ocean", 99, "has no level 99"}}) {
    // A session that already has a level would keep it and ignore the start, so each case begins
    // with a fresh engine, and the fixture's set-up is run again by hand.
    RestartEngine();
    SetUp();
    JVT::Common::LogCapture log;
    Play(c.theme, c.level);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error)) << c.theme;
    EXPECT_EQ(GameManager::Instance()->currentLevelId, 0) << c.theme;
  }
}

TEST_F(GameplaySceneTest, ASessionThatHasALevelKeepsIt) {
  Play("Animals", 0);
  GameManager* session = GameManager::Instance();
  // Level 3 is given by neither start, as these ask for 0 and 1, so finding it after the second
  // load shows that the session's own choice was kept.
  session->currentLevelId = 3;
  session->currentLevel = session->currentTheme->levels[3];
  Play("Ocean", 1);
  EXPECT_EQ(GameManager::Instance()->currentTheme->name, "Animals");
  EXPECT_EQ(GameManager::Instance()->currentLevel->name, session->currentTheme->levels[3]->name);
}

}  // namespace
