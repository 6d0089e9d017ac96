/*
 * Plays the ad adapter against the local ad SDK, frame by frame, and checks the calls the SDK
 * recorded, the log and the answers callers get. Settings and fill are arranged before
 * MakeAdapter, because the first requests leave within the next two frames. Time moves only
 * through Step and StepSeconds, so waits such as the back-off between loads can be checked to the
 * second.
 */
#include "game/ads/ads_admob.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/core/time.h"
#include "platform/engine/ui/button.h"
#include "tests/game/ads/ads_fixture.h"

namespace JVT::Ads {
namespace {

using engine::LogLevel;
using engine::World;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Raises the click directly, without pointer input. The ASSERT leaves only this helper, so after a
// missing button the calling test carries on.
void Tap(const char* name) {
  engine::SceneObject* object = World::Find(name);
  ASSERT_NE(object, nullptr) << name;
  object->GetComponent<engine::Button>()->onClick.Raise();
}

class AdsAdmobTest : public AdsTest {};

TEST_F(AdsAdmobTest, SetUpTellsTheNetworkItsUserIsAChildThenAsksForARewardedAdAndAnInterstitial) {
  MakeAdapter();
  Step(2);
  EXPECT_THAT(Conversation(), ElementsAre("call set-request-configuration", "call initialize",
                                          "call set-app-pause-on-background", "event initialized",
                                          "call load rewarded", "call load interstitial"));
  // Record 0 is the request configuration and record 4 the rewarded load, as in the list above.
  // The child setting has to reach the SDK before it initializes.
  EXPECT_EQ(records[0].childDirected, true);
  EXPECT_EQ(records[4].adUnitId, "ca-app-pub-3940256099942544/1712485313") << "the iOS test unit";
  EXPECT_TRUE(log.Has(LogLevel::Debug,
                      "Start Initializing: appID = ca-app-pub-3940256099942544~1458002511, useBanner=False, "
                      "useInterstitial=True, useRewardVideo=True"));
  EXPECT_TRUE(log.Has(LogLevel::Debug, "Adapter LocalAdNetwork is Ready"));
}

TEST_F(AdsAdmobTest, FailedLoadsAreAskedAgainOnTheBackOffScheduleOnRealTime) {
  ads_sdk::MobileAds::SetFill(ads_sdk::AdFormat::Interstitial, false);
  MakeAdapter();
  // With game time stopped, only waits measured in real time can run out.
  engine::Time::SetTimeScale(0);
  // The fifteen waits below add up to 3477 s, which leaves 123 s of the hour for the loads
  // themselves to fail.
  StepSeconds(3600);
  std::vector<int64_t> loads = FramesOf("load", "interstitial");
  std::vector<int64_t> failures = FramesOf("load-failed", "interstitial");
  ASSERT_GE(loads.size(), 16u);
  std::vector<int64_t> waits;
  // A wait runs from a failure to the load after it, so fifteen waits need sixteen loads. Frames
  // are divided by 60 to give seconds, and the part of a second left over is dropped.
  for (size_t i = 0; i + 1 < loads.size() && i < 15; ++i) waits.push_back((loads[i + 1] - failures[i]) / 60);
  EXPECT_THAT(waits, ElementsAreArray({2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600, 600, 600}));
  // Retries count from 1: the thirteenth wait is the first of 600 s.
  EXPECT_TRUE(log.Has(LogLevel::Debug, "[Ads.Admob.Interstitial] Will Request after 600s, retry=13"));
}

TEST_F(AdsAdmobTest, ALoadWithNeitherAdNorErrorIsAFailedLoadAndIsAskedAgain) {
  ads_sdk::NetworkSettings network;
  // The outcomes are used in turn: the first load answers with nothing at all, the second with an
  // ad.
  network.Format(ads_sdk::AdFormat::Interstitial).fill = {ads_sdk::FormatSettings::Outcome::Empty,
                                                          ads_sdk::FormatSettings::Outcome::Fill};
  network.Format(ads_sdk::AdFormat::Interstitial).latency = 1;
  ads_sdk::MobileAds::SetNetworkSettings(network);
  AdsAdmob* admob = MakeAdapter();
  StepSeconds(1.5);
  EXPECT_TRUE(log.Has(LogLevel::Debug, "[Ads.Admob.Interstitial] Interstitial ad failed to load."));
  EXPECT_FALSE(admob->HasInter());
  // The empty answer comes after about 1 s, the second request after about 3 s and its ad after
  // about 4 s, so 5 s in all is enough.
  StepSeconds(3.5);
  EXPECT_EQ(FramesOf("load", "interstitial").size(), 2u) << "asked again 2 s after the empty answer";
  EXPECT_TRUE(admob->HasInter());
}

TEST_F(AdsAdmobTest, WithoutRetriesOnFailureOnlyBannersAskAgainByThemselves) {
  Config({{"requestOnLoadFailed", false}, {"useBannerAd", true}, {"autoShowBanner", true}});
  ads_sdk::MobileAds::SetFill(ads_sdk::AdFormat::Interstitial, false);
  ads_sdk::MobileAds::SetFill(ads_sdk::AdFormat::Banner, false);
  AdsAdmob* admob = MakeAdapter();
  StepSeconds(30);
  EXPECT_EQ(FramesOf("load", "interstitial").size(), 1u);
  EXPECT_GE(FramesOf("banner-load", "banner").size(), 4u);
  // HasInter is more than a question: finding no ad, it sets off a new load, which the count after
  // the next step shows.
  EXPECT_FALSE(admob->HasInter()) << "asking starts the next request";
  Step();
  EXPECT_EQ(FramesOf("load", "interstitial").size(), 2u);
}

TEST_F(AdsAdmobTest, AnInterstitialTheSdkFailsToShowAnswersFalseOnTheMainLoopAndTheNextIsAskedFor) {
  AdsAdmob* admob = MakeAdapter();
  StepSeconds(2);
  ASSERT_TRUE(admob->HasInter());
  // The ad is loaded and ready; only its showing is made to fail.
  ads_sdk::MobileAds::FailNextShow(ads_sdk::AdFormat::Interstitial);
  std::vector<bool> answers;
  admob->ShowInterstitial([&](bool shown) { answers.push_back(shown); });
  EXPECT_TRUE(answers.empty()) << "the answer comes through the queue";
  Step(2);
  EXPECT_THAT(answers, ElementsAre(false));
  EXPECT_TRUE(log.Has(LogLevel::Debug, "Interstitial ad failed to show with error: No fill"));
  EXPECT_EQ(FramesOf("load", "interstitial").size(), 2u);
}

TEST_F(AdsAdmobTest, AClosedInterstitialAnswersTrueResumesTheGameAndAsksForTheNext) {
  AdsAdmob* admob = MakeAdapter();
  StepSeconds(2);
  std::vector<bool> answers;
  admob->ShowInterstitial([&](bool shown) { answers.push_back(shown); });
  Step(2);
  // The game stands still while the ad is up, so the steps that follow must not depend on scaled
  // time.
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_EQ(FramesOf("load", "interstitial").size(), 2u) << "the next is asked for at the impression";
  StepSeconds(3);
  Tap("sdkAdCloseButton");
  Step(2);
  EXPECT_THAT(answers, ElementsAre(true));
  EXPECT_EQ(engine::Time::TimeScale(), 1);

  // Gives the ad requested at the first impression time to load before it is shown.
  StepSeconds(2);
  admob->ShowInterstitial(nullptr);
  StepSeconds(3.1);
  Tap("sdkAdCloseButton");
  Step(2);
  // The list still holds only the first show's answer.
  EXPECT_THAT(answers, ElementsAre(true)) << "a null callback is skipped";
}

TEST_F(AdsAdmobTest, ARewardedAdClosedEarlyOnlyClosesAndOneWatchedThroughRewardsFirst) {
  AdsAdmob* admob = MakeAdapter();
  StepSeconds(2.5);
  std::vector<std::string> heard;
  auto show = [&] {
    admob->ShowRewardVideo([&] { heard.push_back("success"); }, [&] { heard.push_back("closed"); });
  };
  show();
  // The close button is tapped before the trailer ends, so no reward is due.
  StepSeconds(5.1);
  Tap("sdkAdCloseButton");
  Step(2);
  EXPECT_THAT(heard, ElementsAre("closed"));

  heard.clear();
  StepSeconds(2.5);
  // The next rewarded ad has loaded without the test asking for it.
  ASSERT_TRUE(admob->HasRewardVideo());
  show();
  // Long enough for the trailer to end with the ad still open, which shows that the reward does
  // not wait for the close.
  StepSeconds(12.5);
  EXPECT_THAT(heard, ElementsAre("success")) << "earned at the trailer's end";
  Tap("sdkAdCloseButton");
  Step(2);
  EXPECT_THAT(heard, ElementsAre("success", "closed"));
}

TEST_F(AdsAdmobTest, BlockedAdsAskNothingOfTheSdkAndGrantRewardsWithoutAnAd) {
  Config({{"isBlockAds", true}});
  AdsAdmob* admob = MakeAdapter();
  StepSeconds(3);
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(admob->HasInter());
  EXPECT_FALSE(admob->HasRewardVideo());
  std::vector<std::string> heard;
  admob->ShowInterstitial([&](bool shown) { heard.push_back(shown ? "shown" : "not shown"); });
  admob->ShowRewardVideo([&] { heard.push_back("success"); }, [&] { heard.push_back("closed"); });
  // No frame is stepped before this check: blocked ads answer within the call itself, not through
  // the queue. The reward comes without a "closed".
  EXPECT_THAT(heard, ElementsAre("not shown", "success"));
}

TEST_F(AdsAdmobTest, OfflineRequestsWaitForTheNetworkAndStartWhenItReturns) {
  // The network goes away before the adapter exists, so its very first request already has to
  // wait.
  services::Reachability::SetOverride(false);
  AdsAdmob* admob = MakeAdapter();
  StepSeconds(10);
  EXPECT_FALSE(admob->HasInter());
  Step(10);
  // The request waits over many frames and is asked about again, yet the message is logged once.
  EXPECT_EQ(log.Count("[Ads.Admob.Interstitial] Request: Waiting for internet..."), 1);
  EXPECT_TRUE(FramesOf("load", "interstitial").empty());
  services::Reachability::SetOverride(true);
  const int64_t back = engine::Time::FrameCount();
  Step(2);
  ASSERT_EQ(FramesOf("load", "interstitial").size(), 1u);
  // The waiting request notices the network by itself, in the first frame after it returns.
  EXPECT_EQ(FramesOf("load", "interstitial")[0], back + 1);
}

TEST_F(AdsAdmobTest, AnAppOpenAdThatIsNotReadyStillClosesItsCaller) {
  Config({{"useAOA", true}});
  ads_sdk::MobileAds::SetFill(ads_sdk::AdFormat::AppOpen, false);
  AdsAdmob* admob = MakeAdapter();
  StepSeconds(2);
  std::vector<std::string> heard;
  admob->ShowAppOpenAd([&] { heard.push_back("success"); }, [&] { heard.push_back("closed"); });
  // The answer is immediate, and "success" stays out because no ad was seen.
  EXPECT_THAT(heard, ElementsAre("closed"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "App open ad is not ready yet."));
}

TEST_F(AdsAdmobTest, ShowingABannerBeforeAnyExistsAsksForOneAndShowsItOnceLoaded) {
  Config({{"useBannerAd", true}, {"autoShowBanner", false}});
  AdsAdmob* admob = MakeAdapter();
  StepSeconds(3);
  EXPECT_TRUE(FramesOf("banner-load", "banner").empty());
  admob->ShowBanner();
  // The wish to show is remembered here while the load is under way, and the banner then appears
  // without a second call.
  EXPECT_TRUE(admob->waitToShowBanner);
  StepSeconds(1.5);
  EXPECT_NE(World::Find("sdkBanner"), nullptr);
  EXPECT_TRUE(admob->isBannerShowing);
  EXPECT_GT(admob->BannerHeight(), 0);
  admob->HideBanner();
  // The banner's object is looked for only after a frame has passed since hiding.
  Step();
  EXPECT_EQ(World::Find("sdkBanner"), nullptr);
}

TEST_F(AdsAdmobTest, WithoutItsSettingsTheAdapterSaysWhichToMakeAndStaysInert) {
  // Points the content root at the test's own folder, where the adapter finds no settings.
  engine::Resources::SetContentRoot(folder.path);
  AdsAdmob* admob = MakeAdapter();
  StepSeconds(3);
  EXPECT_TRUE(log.Has(LogLevel::Error, "<color=yellow>Admob config ios</color>"));
  EXPECT_EQ(admob->Config(), nullptr);
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(admob->HasInter());
  bool closed = false;
  admob->ShowRewardVideo(nullptr, [&] { closed = true; });
  // Even without settings the caller is released at once, and the null reward callback does no
  // harm.
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace JVT::Ads
