/*
 * Tests how a fader clears its overlay, keeps a single instance per scene and starts scene loads.
 * The fixture registers small scenes whose builders count their own runs and make a session with
 * one or two inactive faders. Enter loads such a scene, steps once so that it is built, then
 * switches the faders on; the tests go on through SceneFader::Instance(). A load asked for by
 * FadeTo is seen only after a further Step, so the scene's name and build count are read after
 * one.
 */
#include "game/menu/scene_fader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/core/game_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/ui/image.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::SceneObject;
using engine::World;

/// Scenes with a session and a fader that starts opaque and inactive, as the game's do;
/// `faders` of them, all switched on together on the first frame.
class SceneFaderTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::MainLoop::InstallSystems();
    for (const char* name : {"MainMenu", "Gameplay", "Twins"}) {
      // The name is captured by value because the loop variable is gone by the time the scene is
      // built; the literal it points to lives on. Capturing `this` ties the builder to the
      // fixture, whose `builds` it writes to.
      World::RegisterScene(name, [this, name] {
        ++builds[name];
        World::CreateObject("GameManager")->AddComponent<GameManager>();
        int count = std::string(name) == "Twins" ? 2 : 1;
        for (int i = 0; i < count; ++i) {
          SceneObject* fader = World::CreateUIObject("sceneFader" + std::to_string(i));
          auto* image = fader->AddComponent<engine::Image>();
          image->color = {0, 0, 0, 1};
          fader->AddComponent<SceneFader>()->img = image;
          fader->SetActive(false);
        }
      });
    }
  }

  // Leaves the faders switched on but not yet stepped, so a test sees the fade from its very
  // start. Only "Twins" has a sceneFader1, hence the null check.
  void Enter(const std::string& scene) {
    World::LoadScene(scene);
    Step();
    for (const char* name : {"sceneFader0", "sceneFader1"}) {
      if (SceneObject* fader = World::FindAny(name)) fader->SetActive(true);
    }
  }
  static SceneFader* FaderOn(const char* name) {
    SceneObject* object = World::FindAny(name);
    return object ? object->GetComponent<SceneFader>() : nullptr;
  }

  std::map<std::string, int> builds;
};

TEST_F(SceneFaderTest, FadesTheOverlayAwayOnItsFirstFrame) {
  Enter("Gameplay");
  engine::Image* overlay = FaderOn("sceneFader0")->img.Get();
  EXPECT_FLOAT_EQ(overlay->color.a, 1.0f);
  StepSeconds(0.25);
  EXPECT_GT(overlay->color.a, 0.0f);
  // Half way through the half-second fade, out-quad has covered 1 - 0.5 * 0.5 = 0.75 of the way,
  // so alpha is about 0.25; a linear fade would still be at 0.5.
  EXPECT_LT(overlay->color.a, 0.5f) << "out-quad: most of the fade happens early";
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);
}

TEST_F(SceneFaderTest, ASecondFaderInTheSceneRemovesItself) {
  Enter("Twins");
  Step();
  SceneFader* first = FaderOn("sceneFader0");
  EXPECT_EQ(SceneFader::Instance(), first);
  EXPECT_EQ(World::FindAny("sceneFader1"), nullptr);

  // The survivor must still be able to load a scene after its twin has gone.
  SceneFader::Instance()->FadeTo("Gameplay");
  Step();
  EXPECT_EQ(World::ActiveSceneName(), "Gameplay");
}

TEST_F(SceneFaderTest, EachNewSceneRegistersItsOwnFader) {
  Enter("MainMenu");
  // Compare ids, not addresses: the new fader may well be made where the old one was.
  engine::ObjectId menuFader = SceneFader::Instance()->Id();
  SceneFader::Instance()->FadeTo("Gameplay");
  Step();
  EXPECT_EQ(SceneFader::Instance(), nullptr) << "the menu's fader went with its scene";
  // The builder leaves the new fader inactive. Switching it on registers it at once, so no Step is
  // needed before Instance() is read.
  World::FindAny("sceneFader0")->SetActive(true);
  ASSERT_NE(SceneFader::Instance(), nullptr);
  EXPECT_NE(SceneFader::Instance()->Id(), menuFader);
}

TEST_F(SceneFaderTest, OnlyLeavingAnotherSceneThanTheMenuMarksTheMenuAsShown) {
  struct Case {
    const char* from;
    const char* to;
    bool menuStillFirst;
  };
  for (Case c : {Case{"MainMenu", "Gameplay", true}, Case{"Gameplay", "Gameplay", false},
                 Case{"Gameplay", "MainMenu", false}}) {
    Enter(c.from);
    // Set by hand in each round, so that a false afterwards can only come from FadeTo. It is read
    // before any Step, since the flag changes within the call itself.
    GameManager::Instance()->isFirstInitMainMenu = true;
    SceneFader::Instance()->FadeTo(c.to);
    EXPECT_EQ(GameManager::Instance()->isFirstInitMainMenu, c.menuStillFirst) << c.from << " to " << c.to;
  }
}

TEST_F(SceneFaderTest, TheLoadIsAskedForAtOnceAndEveryCallAsksAgain) {
  Enter("MainMenu");
  SceneFader::Instance()->FadeTo("Gameplay");
  SceneFader::Instance()->FadeTo("Gameplay");
  Step();
  EXPECT_EQ(World::ActiveSceneName(), "Gameplay") << "the half-second fade is not waited for";
  // Two requests before one Step give two builds: repeated loads of the same scene are not merged
  // into one.
  EXPECT_EQ(builds["Gameplay"], 2);
}

}  // namespace
