// The connectivity notice: when it shows and hides, what it blocks, and that one lives on.
#include "game/menu/internet_checker_canvas.h"

#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/button.h"
#include "tests/game/menu/menu_scene_fixture.h"

namespace {

using engine::World;
using services::Reachability;

// The notice has two parts, a touch blocker and a dialog. Shown and hidden are not opposites here:
// with only one part visible both are false, so a half-finished change fails either check.
class InternetCheckerCanvasTest : public MenuSceneTest {
 protected:
  static bool NoticeShown() { return Shown("blockImage") && Shown("dialogTrans"); }
  static bool NoticeHidden() { return !Shown("blockImage") && !Shown("dialogTrans"); }
};

// The override stands in for the real network state. Each change is given two seconds plus slack
// to be noticed, with no input from the player.
TEST_F(InternetCheckerCanvasTest, ShowsWithinTwoSecondsOfLosingTheNetworkAndHidesWhenItReturns) {
  OpenMenu();
  EXPECT_TRUE(NoticeHidden());
  Reachability::SetOverride(false);
  StepSeconds(2.0 + kSlack);
  EXPECT_TRUE(NoticeShown());
  Reachability::SetOverride(true);
  StepSeconds(2.0 + kSlack);
  EXPECT_TRUE(NoticeHidden());
}

TEST_F(InternetCheckerCanvasTest, TryAgainChecksAtOnceAndTheNoticeBlocksTouches) {
  OpenMenu();
  Reachability::SetOverride(false);
  StepSeconds(2.0 + kSlack);
  ASSERT_TRUE(NoticeShown());

  int themePanelOpened = 0;
  // Subscribed only around the tap, and reset before the retry below, so the count covers that one
  // press.
  engine::Subscription listener =
      GameManager::OnShowSelectThemePanel.Subscribe([&themePanelOpened](int) { ++themePanelOpened; });
  Tap("playButton");
  listener.Reset();
  EXPECT_EQ(themePanelOpened, 0) << "the play button lies beneath the notice";

  // No two-second wait follows, so the notice can only pass this check if the button itself
  // triggers the check.
  Reachability::SetOverride(true);
  Tap("tryAgainButton");
  EXPECT_TRUE(NoticeHidden());
}

// Opens the menu twice and then loads another scene; the same object must survive, with no second
// copy beside it.
TEST_F(InternetCheckerCanvasTest, AnotherSceneLoadKeepsTheOneNotice) {
  OpenMenu();
  InternetCheckerCanvas* notice = InternetCheckerCanvas::Instance();
  ASSERT_NE(notice, nullptr);
  OpenMenu();
  World::LoadScene("Elsewhere");
  Step(2);
  EXPECT_EQ(InternetCheckerCanvas::Instance(), notice);
  int notices = 0;
  // The comparison adds 1 for each root with that name.
  for (engine::SceneObject* root : World::Roots()) notices += root->name == "InternetCheckerCanvas";
  EXPECT_EQ(notices, 1);
  // Surviving is not enough: the kept notice must still react to a lost network.
  Reachability::SetOverride(false);
  StepSeconds(2.0 + kSlack);
  EXPECT_TRUE(NoticeShown()) << "still checking after the loads";
}

}  // namespace
