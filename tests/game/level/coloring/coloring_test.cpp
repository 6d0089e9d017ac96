/*
 * Builds the coloring step and drives it through events, with no actual rubbing. Finishing the
 * dots shows the step, and progress reported by the scratch card ends it. Both finishing events go
 * into one list, so their order can be checked along with their arrival.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/gameplay/minigame_layouts.h"
#include "platform/scratch/erase_progress.h"
#include "tests/game/level/minigame_fixture.h"

namespace {

class ColoringTest : public MinigameTest {
 protected:
  void SetUp() override {
    MinigameTest::SetUp();
    root = Build(BuildColoringStep);
    Listen(GameManager::OnPlayerFinishAnyStep,
           [this](int n) { events.push_back("step " + std::to_string(n)); });
    Listen(GameManager::OnFinishColorImage, [this] { events.push_back("finish"); });
    Step();
  }
  scratch::EraseProgress* Progress() const {
    return root->Find("scratchCard")->GetComponent<scratch::EraseProgress>();
  }

  engine::SceneObject* root = nullptr;
  std::vector<std::string> events;
};

TEST_F(ColoringTest, HiddenUntilTheDotsAreDone) {
  EXPECT_FALSE(root->ActiveSelf());
  GameManager::OnFinishPointAndClick.Raise();
  EXPECT_TRUE(root->ActiveSelf());
}

// The limit is inclusive: 0.7499 leaves the step open and silent, while exactly 0.75 hides it and
// raises the step event before the finish event.
TEST_F(ColoringTest, EndsOnceThreeQuartersAreRubbedOff) {
  GameManager::OnFinishPointAndClick.Raise();
  Progress()->OnProgress.Raise(0.7499f);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_TRUE(events.empty());

  Progress()->OnProgress.Raise(0.75f);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"step 1", "finish"}));
}

}  // namespace
