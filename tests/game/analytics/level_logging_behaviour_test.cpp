/*
 * Checks that game events turn into level reports with a running minigame number. The logger takes
 * the current level when it is created, reports the level start on its first frame, and then
 * listens to GameManager's static events. Those events outlive a single component, so the logger
 * must stop listening when destroyed.
 */
#include "game/analytics/level_logging_behaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "platform/engine/core/scene_object.h"
#include "tests/game/analytics/analytics_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LevelLoggingBehaviourTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    level.name = "Sea Turtle";
    // The manager and its level must exist before a logger is created. The level is a fixture
    // member, so the pointer stays valid through the test.
    engine::World::CreateObject("GameManager")->AddComponent<GameManager>()->currentLevel = &level;
  }

  Level level;
};

TEST_F(LevelLoggingBehaviourTest, StepsCountTheMinigameBeingPlayedAndFinishesTheOnesDone) {
  LevelLoggingBehaviour* logger =
      engine::World::CreateObject("Logger")->AddComponent<LevelLoggingBehaviour>();
  Step();
  // Steps carry the number of the minigame in progress, starting at 1. A finish reports that
  // number and then raises it, so the next step is reported under session 2.
  GameManager::OnPlayerFinishAnyStep.Raise(3);
  GameManager::OnFinishPointAndClick.Raise();
  GameManager::OnPlayerFinishAnyStep.Raise(1);
  GameManager::OnFinishColorImage.Raise();
  GameManager::OnFinishJigsaw.Raise();
  // An answer is reported without ending the minigame; OnFinishQuiz does that, as session 4.
  GameManager::OnFinishAnswerQuiz.Raise(false);
  GameManager::OnFinishQuiz.Raise();

  EXPECT_THAT(sent, ElementsAre("level_start_sea_turtle", "play_level_sea_turtle_session_1_3",
                                "play_level_sea_turtle_session_1", "play_session_1",
                                "play_level_sea_turtle_session_2_1", "play_level_sea_turtle_session_2",
                                "play_session_2", "play_level_sea_turtle_session_3", "play_session_3",
                                "answer_question_sea_turtle_wrong", "play_level_sea_turtle_session_4",
                                "play_session_4"));

  engine::World::Destroy(logger->Owner());
  Step();
  sent.clear();
  GameManager::OnFinishPointAndClick.Raise();
  GameManager::OnPlayerFinishAnyStep.Raise(2);
  GameManager::OnFinishAnswerQuiz.Raise(true);
  EXPECT_THAT(sent, IsEmpty()) << "a destroyed logger has let go of every event";
}

TEST_F(LevelLoggingBehaviourTest, TheLevelIsTakenWhenCreatedNotWhenReported) {
  engine::World::CreateObject("Logger")->AddComponent<LevelLoggingBehaviour>();
  Level next;
  next.name = "Octopus";
  // The level changes before the first frame, yet the start report still names the old one.
  GameManager::Instance()->currentLevel = &next;
  Step();
  EXPECT_THAT(sent, ElementsAre("level_start_sea_turtle"));
}

}  // namespace
