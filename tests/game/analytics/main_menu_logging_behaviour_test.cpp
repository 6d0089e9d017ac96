/*
 * Checks the sticker reports of the main menu: a dropped sticker is reported by name at once, and
 * closing the collection panel reports how many were dropped while it was open.
 */
#include "game/analytics/main_menu_logging_behaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/core/sticker.h"
#include "platform/engine/core/scene_object.h"
#include "tests/game/analytics/analytics_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MainMenuLoggingBehaviourTest : public AnalyticsTest {};

TEST_F(MainMenuLoggingBehaviourTest, CountsNewStickersFromEachOpeningOfTheBookToItsClosing) {
  Sticker cat, fish;
  cat.name = "Cat Wave";
  fish.name = "Fish";
  // No frame is stepped before the events are raised, so the logger must already be listening when
  // AddComponent returns.
  MainMenuLoggingBehaviour* logger =
      engine::World::CreateObject("Logger")->AddComponent<MainMenuLoggingBehaviour>();

  GameManager::OnShowCollectionPanel.Raise();
  GameManager::OnDropNewStickerToBoard.Raise(&cat);
  GameManager::OnDropNewStickerToBoard.Raise(&fish);
  GameManager::OnHideCollectionPanel.Raise();
  // The second opening has no drops; its count of 0 shows that the 2 from the first was not
  // carried over.
  GameManager::OnShowCollectionPanel.Raise();
  GameManager::OnHideCollectionPanel.Raise();

  EXPECT_THAT(sent, ElementsAre("use_sticker_cat_wave", "use_sticker_fish", "use_count_sticker_2",
                                "use_count_sticker_0"));

  engine::World::Destroy(logger->Owner());
  Step();
  sent.clear();
  GameManager::OnDropNewStickerToBoard.Raise(&cat);
  GameManager::OnHideCollectionPanel.Raise();
  EXPECT_THAT(sent, IsEmpty());
}

}  // namespace
