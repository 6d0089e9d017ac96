/*
 * Checks the GameManager that lives through scene changes: which instance survives, what its
 * creation sets up, and how its shared sprites load. A small registered scene creates a manager on
 * each load, which is how a second one comes to meet the first. The last case needs no manager and
 * checks that a static event hands its answer list on by reference.
 */
#include "game/core/game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/answer.h"
#include "game/core/sticker.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/sprite.h"
#include "tests/game/core/catalogue_fixture.h"
#include "tests/platform/engine/storage/log_capture.h"

namespace {

using engine::World;

class GameManagerTest : public CatalogueTest {
 protected:
  void SetUp() override {
    UseGoodTree();
    World::RegisterScene("Menu", [] { World::CreateObject("GameManager")->AddComponent<GameManager>(); });
  }
  // Hides the base helper of the same name, so running two frames here takes two calls.
  static void Step() { World::Frame(1.0 / 60); }
};

TEST_F(GameManagerTest, FirstInstanceAndItsStateSurviveALaterSceneWithAnother) {
  World::LoadScene("Menu");
  Step();
  GameManager* first = GameManager::Instance();
  ASSERT_NE(first, nullptr);
  // A mark on the surviving object: it shows that the session's state is kept along with the
  // pointer.
  first->currentLevelId = 3;

  World::LoadScene("Menu");
  Step();
  // The second frame gives the newcomer's object time to disappear before the count.
  Step();

  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(GameManager::Instance()->currentLevelId, 3);
  int managers = 0;
  for (engine::SceneObject* root : World::Roots()) managers += root->GetComponent<GameManager>() ? 1 : 0;
  EXPECT_EQ(managers, 1) << "the second one destroyed its own object";
}

TEST_F(GameManagerTest, CreationSetsUpTheRunAndLoadsEveryStickerWithSubfolders) {
  // Both settings start at the opposite of what is expected, so the checks prove that the manager
  // changed them.
  engine::Application::SetTargetFrameRate(30);
  engine::Input::SetMultiTouchEnabled(true);
  World::LoadScene("Menu");
  Step();

  GameManager& manager = *GameManager::Instance();
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_FALSE(engine::Input::MultiTouchEnabled());
  // CatHeart and DogBone lie in subfolders of the sticker data, so finding both shows that the
  // search goes below the top folder.
  ASSERT_EQ(manager.allSticker.size(), 2u);
  EXPECT_EQ(manager.allSticker[0]->name, "CatHeart");
  EXPECT_TRUE(manager.isFirstInitMainMenu);
  EXPECT_TRUE(manager.isFirstInitThemeGameplay);
}

TEST_F(GameManagerTest, SharedSpritesComeFromTheContentsUiPictures) {
  World::LoadScene("Menu");
  Step();
  GameManager& manager = *GameManager::Instance();

  ASSERT_TRUE(manager.LoadSharedSprites());
  EXPECT_EQ(manager.pointSprite->name, "point_done");
  EXPECT_EQ(manager.wrongCheckImage->name, "wrong_cross");

  // Drops the sprites already loaded. Otherwise the second attempt could be served from memory and
  // not notice the empty content root.
  engine::Resources::UnloadAll();
  engine::Resources::SetContentRoot(folder.path);
  engine::LogCapture log;
  EXPECT_FALSE(manager.LoadSharedSprites());
  // A failed load leaves null here, not the sprite of the earlier success. Seven errors show that
  // loading carries on past the first missing picture.
  EXPECT_EQ(manager.lockPreSprite, nullptr);
  EXPECT_EQ(log.Errors().size(), 7u);
}

// The quiz removes found answers from the list it handed to the buttons; a button checking
// later must see the removal.
TEST_F(GameManagerTest, AnswerListReachesListenersByReference) {
  Answer fish, milk;
  std::vector<Answer*> stillToFind{&fish, &milk};
  std::vector<Answer*>* seen = nullptr;
  engine::Subscription listener = GameManager::OnShowAnswerButton.Subscribe(
      [&](engine::SceneObject*, Answer* answer, std::vector<Answer*>& correct) {
        EXPECT_EQ(answer, &fish);
        seen = &correct;
      });

  GameManager::OnShowAnswerButton.Raise(nullptr, &fish, stillToFind);
  // The event is static and the listener captures locals, so it is removed before they go out of
  // scope.
  listener.Reset();
  // The list shrinks from two to one after the event was raised; the listener's pointer sees that
  // because it refers to the same vector.
  stillToFind.erase(stillToFind.begin());

  ASSERT_EQ(seen, &stillToFind);
  EXPECT_EQ(seen->size(), 1u);
}

}  // namespace
