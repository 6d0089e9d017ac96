/*
 * Drives the ads SDK through loading, showing, closing and destroying ads, against a simulated
 * network whose answers and delays the tests choose. The SDK's clock moves with the world's
 * frames, so a delay in seconds turns into a fixed number of steps at 60 frames a second.
 * Full-screen ads and banners appear as named objects in the world, which the tests look up and
 * tap, while callbacks and the fixture's records show what the SDK reported. The last test reads
 * network settings from JSON and needs no world.
 */
#include "platform/ads_sdk/mobile_ads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/ui/button.h"
#include "tests/platform/ads_sdk/sdk_fixture.h"

namespace ads_sdk {
namespace {

using engine::World;
using ::testing::ElementsAre;

const std::filesystem::path kContent = std::filesystem::path(PIMBO_BINARY_DIR) / "content";
const std::filesystem::path kPicture = kContent / "Sprites/UI/button_close.png";
const std::filesystem::path kClip =
    std::filesystem::path(PIMBO_SOURCE_DIR) / "tests/fixtures/video/colours.mp4";

// One creative of each sort, with short delays. Pictures fill the second slot of a creative and
// clips the third. The tests count on these numbers: a load takes 0.5 s, a picture can be closed
// after 3 s and a trailer after 0.5 s, halfway through its one-second clip.
NetworkSettings Network() {
  NetworkSettings settings;
  settings.pictures = {{"picture", kPicture, {}, "Pimbo"}};
  settings.trailers = {{"trailer", {}, kClip, "Pimbo"}};
  settings.banners = {{"banner", kPicture, {}, "Pimbo"}};
  settings.pictureCloseDelay = 3;
  settings.trailerCloseDelay = 0.5;
  for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
    settings.Format(format).latency = 0.5;
  return settings;
}

// Loads an ad and runs frames until it has arrived. The callback writes to a local variable, so
// the loop must outlast the latency set in Network(): 36 frames are 0.6 s against 0.5 s. Raise
// both together. The result is null if the load fails.
template <typename Ad>
std::shared_ptr<Ad> LoadNow() {
  std::shared_ptr<Ad> loaded;
  Ad::Load("unit", AdRequest{}, [&](std::shared_ptr<Ad> ad, std::optional<AdError>) { loaded = ad; });
  for (int i = 0; i < 36; ++i) {
    engine::Input::BeginFrame();
    World::Frame(1.0 / 60.0);
  }
  return loaded;
}

// Raises the button's click directly, without going through pointer input. A missing object fails
// the test and returns before the pointer is used, but the calling test carries on.
void Tap(const char* name) {
  engine::SceneObject* object = World::Find(name);
  ASSERT_NE(object, nullptr) << name;
  object->GetComponent<engine::Button>()->onClick.Raise();
}

class MobileAdsTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // Comes after the base SetUp, which shuts the SDK down and puts it on the stepped clock.
    MobileAds::SetNetworkSettings(Network());
  }
};

TEST_F(MobileAdsTest, CallbacksComeOnTheWorkerInTheFrameTheyFallDue) {
  const std::thread::id main = std::this_thread::get_id();
  // Stored last in the callback, after the thread id, so a main thread that reads 30 here also
  // sees the id written by the worker.
  std::atomic<int64_t> arrived{-1};
  std::thread::id where;
  InterstitialAd::Load("unit", AdRequest{},
                       [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                         EXPECT_TRUE(ad && !error);
                         where = std::this_thread::get_id();
                         arrived = engine::Time::FrameCount();
                       });
  // 29 frames are 0.483 s, just short of the 0.5 s latency; the next frame reaches it.
  Step(29);
  EXPECT_EQ(arrived, -1) << "0.5 s have not passed yet";
  Step();
  EXPECT_EQ(arrived, 30);
  EXPECT_NE(where, main);
}

TEST_F(MobileAdsTest, TheFillPatternRepeatsAndAFailureCarriesItsMessage) {
  NetworkSettings settings = Network();
  // Four requests against three outcomes: the fourth starts the pattern again and fails like the
  // first. Empty gives neither an ad nor an error.
  settings.Format(AdFormat::Rewarded).fill = {FormatSettings::Outcome::Fail, FormatSettings::Outcome::Fill,
                                              FormatSettings::Outcome::Empty};
  settings.Format(AdFormat::Rewarded).failureMessage = "Nothing to show";
  MobileAds::SetNetworkSettings(settings);
  std::vector<std::string> answers;
  for (int i = 0; i < 4; ++i) {
    RewardedAd::Load("unit", AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
      answers.push_back(ad ? "ad" : error ? error->GetMessage() : "neither");
    });
  }
  StepSeconds(0.6);
  EXPECT_THAT(answers, ElementsAre("Nothing to show", "ad", "neither", "Nothing to show"));
}

TEST_F(MobileAdsTest, APictureClosesAfterItsDelayAndATapOnItOnlyRaisesClicked) {
  MobileAds::SetAppPauseOnBackground(true);
  // An ad can be shown once: CanShowAd turns false with the first Show, and a second Show further
  // down reports a failure.
  std::shared_ptr<InterstitialAd> ad = LoadNow<InterstitialAd>();
  ASSERT_TRUE(ad && ad->CanShowAd());
  int closed = 0, clicked = 0;
  ad->OnAdFullScreenContentClosed.Add([&] { ++closed; });
  ad->OnAdClicked.Add([&] { ++clicked; });
  ad->Show();
  Step();
  EXPECT_FALSE(ad->CanShowAd());
  EXPECT_EQ(engine::Time::TimeScale(), 0) << "the app pauses beneath the ad";
  ASSERT_NE(World::Find("sdkAdScreen"), nullptr);
  EXPECT_EQ(World::Find("sdkAdScreen/sdkAdCloseButton"), nullptr);
  Tap("sdkAdClickArea");
  // The fixture feeds the SDK unscaled time, so the close delay runs out although the time scale
  // is 0.
  StepSeconds(3);
  // Checked while the ad is still up: the tap was counted and did not close it.
  EXPECT_EQ(clicked, 1);
  Tap("sdkAdCloseButton");
  Step(2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(World::Find("sdkAdScreen"), nullptr);
  EXPECT_EQ(engine::Time::TimeScale(), 1);

  std::string failure;
  ad->OnAdFullScreenContentFailed.Add([&](const AdError& error) { failure = error.GetMessage(); });
  ad->Show();
  Step();
  EXPECT_EQ(failure, "The ad has already been shown.");
  // The second Show is recorded as a call but brings no opened or impression event, just the
  // failure.
  EXPECT_THAT(
      Conversation(),
      ElementsAre("call set-app-pause-on-background", "call load interstitial", "event loaded interstitial",
                  "call show interstitial", "event opened interstitial", "event impression interstitial",
                  "event paid interstitial", "event clicked interstitial", "event closed interstitial",
                  "call show interstitial", "event failed-to-show interstitial"));
}

TEST_F(MobileAdsTest, ATrailerRewardsOnlyOnceItHasPlayedToItsEnd) {
  std::vector<std::string> heard;
  auto watch = [&](const std::shared_ptr<RewardedAd>& ad) {
    ad->OnAdFullScreenContentClosed.Add([&] { heard.push_back("closed"); });
    ad->Show([&](const Reward& reward) { heard.push_back("reward " + std::to_string(int(reward.amount))); });
  };
  // The test keeps no pointer to the ad after this statement, yet its events must still arrive
  // while it is on screen.
  watch(LoadNow<RewardedAd>());
  // 0.6 s lies between the close delay of 0.5 s and the clip's end at 1 s, so the ad can be closed
  // but has earned nothing.
  StepSeconds(0.6);
  Tap("sdkAdCloseButton");
  Step(2);
  EXPECT_THAT(heard, ElementsAre("closed")) << "closed before the end of its 1-second clip";

  heard.clear();
  watch(LoadNow<RewardedAd>());
  // Past the end of the clip: the reward comes by itself, before the ad is closed.
  StepSeconds(1.2);
  EXPECT_THAT(heard, ElementsAre("reward 1"));
  EXPECT_EQ(World::Find("sdkAdScreen/sdkAdCountdown"), nullptr) << "no countdown once it is earned";
  Tap("sdkAdCloseButton");
  Step(2);
  EXPECT_THAT(heard, ElementsAre("reward 1", "closed"));
}

TEST_F(MobileAdsTest, AShowTheNetworkFailsOrADestroyedAdRaisesNothingMore) {
  std::shared_ptr<InterstitialAd> failing = LoadNow<InterstitialAd>();
  std::shared_ptr<InterstitialAd> destroyed = LoadNow<InterstitialAd>();
  std::vector<std::string> heard;
  for (const auto& ad : {failing, destroyed}) {
    ad->OnAdFullScreenContentFailed.Add([&](const AdError& error) { heard.push_back(error.GetMessage()); });
    ad->OnAdFullScreenContentClosed.Add([&] { heard.push_back("closed"); });
  }
  // Applies to one show. The second ad, shown below, does open.
  MobileAds::FailNextShow(AdFormat::Interstitial);
  failing->Show();
  Step();
  EXPECT_THAT(heard, ElementsAre("No fill"));
  EXPECT_EQ(World::Find("sdkAdScreen"), nullptr);

  destroyed->Show();
  // Destroying the ad silences its events but leaves its screen up, so the close button still
  // appears after 3 s and can be tapped. The unchanged list shows that closing it raised nothing.
  destroyed->Destroy();
  StepSeconds(3.1);
  Tap("sdkAdCloseButton");
  Step(2);
  EXPECT_THAT(heard, ElementsAre("No fill"));
}

TEST_F(MobileAdsTest, ABannerIsOnScreenWhileLoadedAndShownAndSizedForTheWindow) {
  engine::Screen::SetSize(1280, 720);
  std::shared_ptr<BannerView> banner = BannerView::Create("unit", AdSize::Banner(), AdPosition::Bottom);
  int loaded = 0;
  banner->OnBannerAdLoaded.Add([&] { ++loaded; });
  // Show before LoadAd is remembered: the banner appears by itself once it has loaded.
  banner->Show();
  banner->LoadAd(AdRequest{});
  Step();
  EXPECT_EQ(World::Find("sdkBanner"), nullptr) << "nothing to show before it loads";
  StepSeconds(0.6);
  EXPECT_EQ(loaded, 1);
  EXPECT_NE(World::Find("sdkBanner"), nullptr);
  EXPECT_TRUE(banner->IsShowing());
  banner->Hide();
  Step();
  EXPECT_EQ(World::Find("sdkBanner"), nullptr);
  banner->Show();
  banner->Destroy();
  Step();
  EXPECT_EQ(World::Find("sdkBanner"), nullptr);

  // A 720-pixel window is two pixels per unit; a smart banner spans it.
  EXPECT_EQ(banner->GetHeightInPixels(), 100);
  // 640 by 100 pixels are 320 by 50 units. The size can still be asked after Destroy, and the next
  // line asks it of a banner that was not loaded at all.
  EXPECT_EQ(banner->GetWidthInPixels(), 640);
  EXPECT_EQ(BannerView::Create("unit", AdSize::SmartBanner(), AdPosition::Top)->GetWidthInPixels(), 1280);
}

TEST_F(MobileAdsTest, TheRequestConfigurationIsKeptAndRecordedWithItsTag) {
  MobileAds::SetRequestConfiguration(RequestConfiguration{true});
  EXPECT_EQ(MobileAds::GetRequestConfiguration().tagForChildDirectedTreatment, true);
  // A single record also means that setting the network in SetUp is not recorded as a call.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "set-request-configuration");
  EXPECT_EQ(records[0].childDirected, true);
}

TEST(NetworkSettingsTest, ReadsFormatsAndCreativesAndNamesWhatIsWrong) {
  std::string error;
  // The video path is relative in the JSON and comes back joined to the content folder passed as
  // the second argument.
  std::optional<NetworkSettings> settings = NetworkSettings::Parse(
      nlohmann::json::parse(R"({"formats": {"rewarded": {"fill": ["fail", "fill"], "latency": 2,
                               "rewardAmount": 3}}, "trailers": [{"name": "ocean", "video": "Ads/o.mp4"}]})"),
      "/content", error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->Format(AdFormat::Rewarded).fill.size(), 2u);
  EXPECT_EQ(settings->Format(AdFormat::Rewarded).latency, 2);
  EXPECT_EQ(settings->Format(AdFormat::Rewarded).rewardAmount, 3);
  EXPECT_EQ(settings->Format(AdFormat::Banner).latency, 1) << "a format left out keeps its defaults";
  EXPECT_EQ(settings->trailers.at(0).video, "/content/Ads/o.mp4");

  // Each text is valid JSON, so parsing it does not throw and the complaint has to come from the
  // settings reader. The second string is a part of the expected message.
  const std::pair<const char*, const char*> broken[] = {
      {R"({"formats": {"video": {}}})", "\"video\" is not a format"},
      {R"({"formats": {"banner": {"fill": ["maybe"]}}})", "banner: \"fill\" lists"},
      {R"({"formats": {"interstitial": {"latency": -1}}})", "\"latency\" is a number of 0 or more"},
      {R"({"pictures": [{"picture": "a.png"}]})", "needs a \"name\""},
      {R"([1, 2])", "not a JSON object"},
  };
  for (const auto& [json, reason] : broken) {
    // Cleared so that a message left from the case before cannot satisfy the search.
    error.clear();
    EXPECT_FALSE(NetworkSettings::Parse(nlohmann::json::parse(json), "/content", error)) << json;
    EXPECT_NE(error.find(reason), std::string::npos) << json << " said: " << error;
  }
}

}  // namespace
}  // namespace ads_sdk
