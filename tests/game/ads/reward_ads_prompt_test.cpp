/*
 * Drives the two ad prompts through a simulated world: a test opens a dialog with a completion,
 * steps time, presses a button or waits, then checks the label, the banners and how often the
 * completion ran. Both prompts are reached through Instance(), so a test works on the dialog the
 * game itself would get. The fixture supplies the content root and the prompt layouts before a
 * dialog is asked for, and undoes its global settings afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ads/reward_interstitial_popup.h"
#include "game/ads/rewarded_ads_dialog_old.h"
#include "game/ads/test_ads.h"
#include "game/common/packaged_templates.h"
#include "game/scenes/ads/reward_prompt_layouts.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "tests/game/common/log_capture.h"
#include "tests/support/world_fixture.h"

namespace JVT::Ads {
namespace {

using ::testing::ElementsAre;

class RewardAdsPromptTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Resources::SetContentRoot(PIMBO_BINARY_DIR "/content");
    RewardPromptLayouts::Register();
  }
  void TearDown() override {
    // The time scale is global, and one test sets it to 0, so it is put back before the next test
    // runs.
    engine::Time::SetTimeScale(1);
    JVT::Common::PackagedTemplates::Clear();
    engine::Resources::SetContentRoot({});
    WorldTest::TearDown();
  }
  // Returns the names of the active banners in child order, so one call checks both which banner
  // shows and that no other does.
  static std::vector<std::string> ShownBanners(RewardAdsPrompt& prompt) {
    std::vector<std::string> shown;
    for (engine::SceneObject* banner : prompt.bannerTrans->Children())
      if (banner->ActiveSelf()) shown.push_back(banner->name);
    return shown;
  }
};

TEST_F(RewardAdsPromptTest, LeftAloneTheCountStartsTheAdAfterFiveRealSeconds) {
  // With the game clock stopped, the count can only move on real time.
  engine::Time::SetTimeScale(0);
  RewardInterstitialPopup* popup = RewardInterstitialPopup::Instance();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsOpen());
  int started = 0;
  popup->OpenDialog([&] { ++started; }, "Ocean");
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->runAdsText->text, "Video starting in 5...");
  EXPECT_THAT(ShownBanners(*popup), ElementsAre("Ocean"));
  // At 2.05 s two whole seconds have gone, so the label has passed from 5 through 4 to 3.
  StepSeconds(2.05);
  EXPECT_EQ(popup->runAdsText->text, "Video starting in 3...");
  // This brings the total to 4.95 s, just short of the five; the next 0.1 s crosses it.
  StepSeconds(2.9);
  EXPECT_EQ(started, 0);
  StepSeconds(0.1);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(RewardInterstitialPopup::Instance(), popup);
}

TEST_F(RewardAdsPromptTest, OpeningAgainRestartsTheCountWithTheNewCompletionAndStartNowRunsIt) {
  RewardInterstitialPopup* popup = RewardInterstitialPopup::Instance();
  std::vector<std::string> started;
  popup->OpenDialog([&] { started.push_back("first"); }, "Animals");
  StepSeconds(3);
  popup->OpenDialog([&] { started.push_back("second"); }, "Nobody");
  EXPECT_TRUE(ShownBanners(*popup).empty()) << "no banner has that name";
  StepSeconds(3);
  EXPECT_TRUE(started.empty()) << "the count began again at 5";
  popup->runAdsBtn->onClick.Raise();
  EXPECT_THAT(started, ElementsAre("second"));
  // Six seconds have now passed since the second opening, so a count still running after the
  // button press would have answered twice.
  StepSeconds(3);
  EXPECT_THAT(started, ElementsAre("second"));
}

TEST_F(RewardAdsPromptTest, ClosingStartsNoAdAndTheOlderDialogSaysNoOnce) {
  RewardInterstitialPopup* popup = RewardInterstitialPopup::Instance();
  int started = 0;
  popup->OpenDialog([&] { ++started; }, "Animals");
  popup->closeBtn->onClick.Raise();
  StepSeconds(6);
  EXPECT_EQ(started, 0);

  RewardedAdsDialogOld* dialog = RewardedAdsDialogOld::Instance();
  ASSERT_NE(dialog, nullptr);
  std::vector<bool> answers;
  dialog->OpenDialog([&](bool accepted) { answers.push_back(accepted); }, 1);
  EXPECT_THAT(ShownBanners(*dialog), ElementsAre("Ocean"));
  dialog->closeBtn->onClick.Raise();
  // The wait outlasts the five-second count, which shows that closing also stops it: a second
  // answer would appear in the list.
  StepSeconds(6);
  EXPECT_THAT(answers, ElementsAre(false));
}

TEST_F(RewardAdsPromptTest, TheKeyAOpensTheOlderDialogWhichLogsItsAnswer) {
  JVT::Common::LogCapture log;
  engine::World::CreateObject("TestAds")->AddComponent<TestAds>();
  Step();
  engine::Input::FeedKey("a");
  Step();
  RewardedAdsDialogOld* dialog = RewardedAdsDialogOld::Instance();
  ASSERT_TRUE(dialog->IsOpen());
  StepSeconds(5.1);
  EXPECT_TRUE(log.Has(engine::LogLevel::Debug, "show ads"));
}

}  // namespace
}  // namespace JVT::Ads
