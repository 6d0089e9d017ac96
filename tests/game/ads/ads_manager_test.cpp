/*
 * Tests the ads facade at two levels. The first group runs in a bare world with no ad loaded and
 * checks the facade's lifetime, its immediate answers and its log lines. The second steps the ads
 * SDK through simulated seconds, so that ads load, show and close, and checks the pauses between
 * them, the count kept in the prefs, the announcement of a rewarded ad and the banner. Where a
 * test changes settings, it does so before it first asks for the facade.
 */
#include "game/ads/ads_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ads/ads_admob.h"
#include "game/ads/bootstrap.h"
#include "game/ads/const_value.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/button.h"
#include "tests/game/ads/ads_fixture.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/world_fixture.h"

namespace JVT::Ads {
namespace {

using engine::World;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AdsManagerTest : public engine::WorldTest {};

TEST_F(AdsManagerTest, TheFacadeIsMadeOnceUnderTheBootstrapAndOutlivesSceneLoads) {
  World::RegisterScene("Start", [] { World::CreateObject("Bootstrap")->AddComponent<Bootstrap>(); });
  World::RegisterScene("MainMenu", [] {});
  World::LoadScene("Start");
  Step();
  AdsManager* facade = AdsManager::Instance();
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->Owner()->name, "AdsManager");
  EXPECT_EQ(World::Find("Bootstrap/AdsManager"), facade->Owner());

  // MainMenu is registered as an empty scene, so a facade still found after this load was carried
  // over, not built again by the scene.
  World::LoadScene("MainMenu");
  Step();
  EXPECT_EQ(AdsManager::Instance(), facade);
  EXPECT_EQ(World::Find("Bootstrap/AdsManager"), facade->Owner());
}

TEST_F(AdsManagerTest, WithNothingLoadedEveryShowAnswersNoAtOnce) {
  AdsManager& ads = *AdsManager::Instance();
  EXPECT_FALSE(ads.HasInters());
  EXPECT_FALSE(ads.HasRewardVideo());
  EXPECT_FALSE(ads.HasRewardInter());
  EXPECT_EQ(ads.GetBannerHeight(), 0);

  std::vector<std::string> calls;
  ads.ShowInterstitial([&](bool shown) { calls.push_back(shown ? "finished shown" : "finished not shown"); });
  ads.ShowRewardVideo([&] { calls.push_back("success"); }, [&] { calls.push_back("closed"); });
  ads.ShowRewardVideo(nullptr, [&] { calls.push_back("closed without success"); });
  // Checked before any Step, so the answers must come inside the Show calls themselves. A rewarded
  // video that cannot show reports closed and not success.
  EXPECT_THAT(calls, ElementsAre("finished not shown", "closed", "closed without success"));

  ads.ShowInterstitial(nullptr);
  ads.ShowRewardVideo(nullptr, nullptr);
  ads.ShowRewardVideo([&] { calls.push_back("success"); }, nullptr);
  // A frame passes so that a late callback would have its chance to raise the count above 3.
  Step();
  EXPECT_EQ(calls.size(), 3u) << "null completions are skipped and nothing comes later";
}

TEST_F(AdsManagerTest, LogLinesCarryTheirColourAndOnlyErrorsIgnoreTheSwitch) {
  engine::LogCapture log;
  AdsManager::Log("Interstitial", "quiet", false);
  EXPECT_THAT(log.lines, IsEmpty());

  AdsManager::Log("Interstitial", "loaded", true);
  AdsManager::LogError("zup_ads", "no video");
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].level, engine::LogLevel::Debug);
  EXPECT_EQ(log.lines[0].text, "<color=green>Ads log [Interstitial]:</color> loaded");
  EXPECT_EQ(log.lines[1].level, engine::LogLevel::Error);
  EXPECT_EQ(log.lines[1].text, "<color=red>Ads log [zup_ads]:</color> no video");
}

class AdsSelectionTest : public AdsTest {
 protected:
  AdsManager& Facade() { return *AdsManager::Instance(); }
  // Presses the ad's close button by raising its click event, then gives the close two frames to
  // take effect. The assertion returns from this helper only, so the calling test goes on after a
  // failure.
  static void Close() {
    engine::SceneObject* close = engine::World::Find("sdkAdCloseButton");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->onClick.Raise();
    Step(2);
  }
};

TEST_F(AdsSelectionTest, AnAdHoldsBackTheNextInterstitialForItsPauseOnTheGameClock) {
  // The two pauses differ so that the test can tell which one is applied: 10 s after an
  // interstitial, 4 s after a rewarded video.
  Config({{"inter_interval", 10}, {"rv_interval", 4}});
  AdsManager& ads = Facade();
  EXPECT_EQ(ads.inter_interval, 10);
  EXPECT_EQ(ads.rv_interval, 4);
  StepSeconds(2.5);
  ASSERT_TRUE(ads.HasInters());
  ads.ShowInterstitial(nullptr);
  EXPECT_FALSE(ads.HasInters());
  StepSeconds(3.1);
  Close();
  // Time spent at time scale 0 does not count: neither the ad's own, which pauses the
  // game beneath it, nor the game's.
  engine::Time::SetTimeScale(0);
  // Twice the 10 s pause, so an interstitial would be allowed by now if stopped time counted.
  StepSeconds(20);
  EXPECT_FALSE(ads.HasInters());
  engine::Time::SetTimeScale(1);
  // 9.5 s is short of the 10 s pause, and 0.6 s more makes 10.1 s, just past it.
  StepSeconds(9.5);
  EXPECT_FALSE(ads.HasInters());
  StepSeconds(0.6);
  EXPECT_TRUE(ads.HasInters());

  // A rewarded video holds interstitials back too, for its own pause.
  ads.ShowRewardVideo(nullptr, nullptr);
  StepSeconds(5.1);
  Close();
  // 3.9 s falls short of the rewarded video's 4 s pause, and the 0.2 s that follows brings it to
  // 4.1 s.
  StepSeconds(3.9);
  EXPECT_FALSE(ads.HasInters());
  StepSeconds(0.2);
  EXPECT_TRUE(ads.HasInters());
  // The interstitial and the rewarded video share this counter, which makes 2.
  EXPECT_EQ(engine::Prefs::GetInt(ConstValue::ShowAdCountKey), 2);
}

TEST_F(AdsSelectionTest, WithNoPauseTheNextInterstitialMayComeTheFrameAfter) {
  Config({{"inter_interval", 0}});
  AdsManager& ads = Facade();
  StepSeconds(2.5);
  ads.ShowInterstitial(nullptr);
  EXPECT_FALSE(ads.HasInters()) << "not in the same frame";
  StepSeconds(3.1);
  Close();
  StepSeconds(2);
  EXPECT_TRUE(ads.HasInters());
}

// The in-house inventory is empty, so its every-third turn falls to AdMob, and only the
// shared counter moves.
TEST_F(AdsSelectionTest, EveryShowIsCountedAndAdMobServesWhileTheInHouseInventoryIsEmpty) {
  // Starting from 2 makes the next show the third, the turn that would go to the in-house ads.
  engine::Prefs::SetInt(ConstValue::ShowAdCountKey, 2);
  AdsManager& ads = Facade();
  StepSeconds(2.5);
  std::vector<bool> answers;
  ads.ShowInterstitial([&](bool shown) { answers.push_back(shown); });
  EXPECT_EQ(engine::Prefs::GetInt(ConstValue::ShowAdCountKey), 3);
  EXPECT_FALSE(engine::Prefs::HasKey(ConstValue::ShowZupAdCountKey));
  EXPECT_EQ(FramesOf("show", "interstitial").size(), 1u);
  StepSeconds(3.1);
  Close();
  EXPECT_THAT(answers, ElementsAre(true));
}

TEST_F(AdsSelectionTest, ARewardedAdLoadingIsAnnouncedOnTheMainLoop) {
  int announced = 0;
  engine::Subscription listening = Facade().OnRewardAvailable.Subscribe([&] { ++announced; });
  StepSeconds(1.9);
  // The two checks bracket the load: no announcement by 1.9 s, exactly one by 2.1 s.
  EXPECT_EQ(announced, 0);
  StepSeconds(0.2);
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(Facade().HasRewardVideo());
}

TEST_F(AdsSelectionTest, TheBannerPassesThroughToAdMob) {
  Config({{"useBannerAd", true}});
  AdsManager& ads = Facade();
  // The height is 0 before a banner is asked for and again once it is destroyed. While the banner
  // shows, the facade must give the adapter's own height.
  EXPECT_EQ(ads.GetBannerHeight(), 0);
  ads.ShowBanner();
  StepSeconds(1.5);
  EXPECT_NE(engine::World::Find("sdkBanner"), nullptr);
  EXPECT_EQ(ads.GetBannerHeight(), ads.AdmobControl()->BannerHeight());
  ads.HideBanner();
  Step();
  EXPECT_EQ(engine::World::Find("sdkBanner"), nullptr);
  EXPECT_FALSE(ads.AdmobControl()->isBannerShowing);
  ads.DestroyBanner();
  EXPECT_EQ(ads.GetBannerHeight(), 0);
}

}  // namespace
}  // namespace JVT::Ads
