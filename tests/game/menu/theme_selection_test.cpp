// The theme panel: open and locked themes, the "no video" popup, the lock badges.
#include <gtest/gtest.h>

#include <string>

#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/theme.h"
#include "game/menu/select_theme_button.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "tests/game/menu/menu_scene_fixture.h"

namespace {

using engine::SceneObject;

constexpr float kGrey = 100.0f / 255.0f;

class ThemeSelectionTest : public MenuSceneTest {
 protected:
  // Goes through the title screen as a player would, then forgets the play button's click, so
  // `heard` holds only what the test itself causes.
  void OpenThemes() {
    OpenTitle();
    Tap("playButton");
    heard.clear();
  }
};

TEST_F(ThemeSelectionTest, AnOpenThemeGoesStraightToItsLevels) {
  OpenThemes();
  Tap("Animals");
  EXPECT_EQ(GameManager::Instance()->currentTheme, ThemeNamed("Animals"));
  EXPECT_TRUE(Shown("selectLevelPanel"));
  EXPECT_TRUE(Shown("Cat"));
  EXPECT_FALSE(Shown("popupPanel"));
  EXPECT_EQ(heard, (std::vector<std::string>{"play Button"}));
}

TEST_F(ThemeSelectionTest, ALockedThemeWithNoVideoShowsThePopupAndStaysLocked) {
  OpenThemes();
  Tap("Ocean");
  EXPECT_TRUE(Logged("Fail to load ads"));
  EXPECT_TRUE(Shown("popupPanel"));
  EXPECT_TRUE(Shown("loadAdsFailDialog"));
  EXPECT_FALSE(Shown("selectLevelPanel"));
  SceneObject* popup = Object("popupPanel");
  // Tap returns after the step that follows the release, when the popup has barely begun to grow;
  // the tolerance allows for those first frames.
  EXPECT_NEAR(popup->LocalScale().x, 0.8f, 0.05f) << "the popup opens from 0.8";
  StepSeconds(0.25 + kSlack);
  EXPECT_FLOAT_EQ(popup->LocalScale().x, 1.0f);

  Tap("loadAdsFailCloseButton");
  EXPECT_FALSE(Shown("popupPanel"));
  EXPECT_FALSE(Shown("loadAdsFailDialog"));
  // A theme is open when its key is in the store, so the failed video must not leave a key behind.
  EXPECT_FALSE(engine::Prefs::HasKey("Ocean"));
  EXPECT_TRUE(Shown("Ocean/lockImage"));
  EXPECT_FLOAT_EQ(Get<engine::Image>("Ocean")->color.r, kGrey);
}

TEST_F(ThemeSelectionTest, LockBadgesAndTintsFollowTheStore) {
  // Stored before the menu is opened, so the panel is built with Ocean already unlocked.
  engine::Prefs::SetInt("Ocean", 1);
  OpenThemes();
  EXPECT_FALSE(Shown("Ocean/lockImage"));
  EXPECT_FLOAT_EQ(Get<engine::Image>("Ocean")->color.r, 1.0f);

  // A theme with levels offers the video badge; one without says "coming soon".
  Theme empty;
  Theme full;
  full.levels = {ThemeNamed("Animals")->levels.front()};
  GameManager* session = GameManager::Instance();
  EXPECT_EQ(SelectThemeButton::LockBadgeSprite(empty), session->lockPreSprite);
  EXPECT_EQ(SelectThemeButton::LockBadgeSprite(full), session->lockAdsSprite);
  EXPECT_NE(session->lockPreSprite, session->lockAdsSprite);
}

TEST_F(ThemeSelectionTest, APressKeepsTheOtherButtonsFromTouchesForOneSecond) {
  OpenThemes();
  auto* ocean = Get<engine::Button>("Ocean");
  Tap("Animals");
  EXPECT_FALSE(ocean->interactable);
  EXPECT_TRUE(Get<engine::Button>("Animals")->interactable);
  // Brackets the second: kSlack is 3 frames, 0.05 s, so the first check comes about 0.9 s after
  // the press and the next about 1.0 s, with the frames of the tap itself on top.
  StepSeconds(1.0 - 2 * kSlack);
  EXPECT_FALSE(ocean->interactable);
  StepSeconds(2 * kSlack);
  EXPECT_TRUE(ocean->interactable);
}

TEST_F(ThemeSelectionTest, PressingAnotherThemeDeselectsTheFirstWithoutBlockingIt) {
  OpenThemes();
  auto* animals = Get<SelectThemeButton>("Animals");
  auto* ocean = Get<SelectThemeButton>("Ocean");
  ASSERT_TRUE(animals->isSelected) << "the first button starts selected";
  // Enlarged by hand so that there is a scale to return from; at 1 the last check would pass with
  // nothing done.
  Object("Animals")->SetLocalScale({1.2f, 1.2f, 1});
  Tap("Ocean");
  Tap("loadAdsFailCloseButton");
  EXPECT_TRUE(ocean->isSelected);
  EXPECT_FALSE(animals->isSelected);
  // Only a few frames have passed since Ocean was pressed, far less than the one-second block, so
  // this shows that no block was set rather than that one ran out.
  EXPECT_TRUE(Get<engine::Button>("Animals")->interactable);
  // The scaling began when Ocean was pressed, before the popup was closed, so this wait covers its
  // 0.5 s with frames to spare.
  StepSeconds(0.5 + kSlack);
  EXPECT_FLOAT_EQ(Object("Animals")->LocalScale().x, 1.0f) << "scaled back to 1 in 0.5 s";
}

}  // namespace
