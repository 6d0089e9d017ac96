// The in-house full-screen formats and the facade's choice of source, shown from a stored
// default creative or the server's ads, with tracking going to the real ad server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ads/ads_admob.h"
#include "game/ads/const_value.h"
#include "game/ads/inhouse/interstitials_ads_format.h"
#include "game/ads/inhouse/stop_reward_ads_popup.h"
#include "game/ads/inhouse/video_reward_ads_format.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/video/video_player.h"
#include "tests/game/ads/inhouse/fake_desktop.h"
#include "tests/game/ads/inhouse/in_house_fixture.h"

namespace JVT::Ads {
namespace {

namespace fs = std::filesystem;
using Format::InterstitialsAdsFormat;
using Format::RewardVideoState;
using Format::VideoRewardAdsFormat;

// Raises the click event itself, with no pointer or hit test, so the handler runs even when
// something covers the button. The ASSERT leaves only this function on a null button; the calling
// test goes on.
void Tap(engine::Button* button) {
  ASSERT_NE(button, nullptr);
  button->onClick.Raise();
}

/// The in-house network with the ocean ad stored as the default creative, the server up, the
/// parental gate, and a desktop whose launchers only write down what they were asked to open.
class InHouseFormatsTest : public InHouseTest {
 protected:
  // The files and both prefs have to be in place before a test calls Inventory(), because the
  // manager loads its stored default creative while it is being made. InHouseTest::SetUp comes
  // first since it creates the data folder that the copies go into.
  void SetUp() override {
    InHouseTest::SetUp();
    for (const char* part : {"icon.png", "banner.png", "video.mp4"})
      fs::copy_file(fs::path(kCreatives) / (std::string("ocean_") + part),
                    data / (std::string("default_") + part));
    engine::Prefs::SetString(ConstValue::DefaultTitleKey, "Pimbo Ocean");
    engine::Prefs::SetString(ConstValue::DefaultUrlGameKey, "https://store.example.invalid/ocean");
    MakeGate();
  }
  // An empty request queue alone is not enough, as it is also empty before the first command goes
  // out, so the record must be postable too. A timeout is not reported here; it shows up as wrong
  // counts in Received().
  void WaitForTracking() {
    StepUntil([] { return engine::WebRequests::InFlightCount() == 0 && ZupAdsNetworking::IsDataPostable(); },
              3);
    Step(2);
  }

  FakeDesktop desktop{folder.path / "desktop"};
};

// Follows one show from start to close on the stored creative. No frame is stepped between
// Inventory() and the show, so the server's ads play no part in it.
TEST_F(InHouseFormatsTest, TheInterstitialPausesTheGameClosesOnlyAfterFiveSecondsAndReportsItsShowAndClick) {
  StartServer();
  ZupAdsManager* inventory = Inventory();
  // A scale other than 1 tells putting the former value back from simply resetting it to 1.
  engine::Time::SetTimeScale(0.5f);
  int finished = 0;
  // A finished show adds 1 and a failed one 100, so a final 1 means exactly one call, with true.
  // Two good calls would give 2.
  ASSERT_TRUE(inventory->ShowInterstitial([&](bool shown) { finished += shown ? 1 : 100; }));
  InterstitialsAdsFormat* screen = inventory->InterAds();
  ASSERT_TRUE(screen->Owner()->ActiveInHierarchy());
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_EQ(screen->nameText->text, "Pimbo Ocean");
  EXPECT_EQ(screen->closeTimeText->text, "5");

  // The time scale is 0 here, yet the count goes from 5 to 3, so the countdown has to run on
  // unscaled time.
  StepSeconds(2);
  EXPECT_EQ(screen->closeTimeText->text, "3");
  Tap(screen->closeBtn.Get());
  EXPECT_TRUE(screen->Owner()->ActiveInHierarchy()) << "not closeable yet";
  EXPECT_FALSE(screen->checkMarkCloseObj->ActiveSelf());

  // A click counts at once; the store page waits for a grown-up, over the ad, which stays.
  Tap(screen->bannerImage->Owner()->GetComponent<engine::Button>());
  EXPECT_EQ(engine::Prefs::GetInt(ConstValue::ClickZupAdCountKey), 1);
  EXPECT_TRUE(ParentalGate::Instance()->IsAsking());
  EXPECT_EQ(desktop.Opened(), "");
  AnswerGate(true);
  EXPECT_TRUE(screen->Owner()->ActiveInHierarchy());
  EXPECT_EQ(desktop.Opened(), "xdg-open https://store.example.invalid/ocean\n");
  // The second click comes through the other button and is counted although its gate fails, which
  // is why the server must end up with two clicks but the desktop with one opened page.
  Tap(screen->downloadBtn.Get());
  AnswerGate(false);
  EXPECT_EQ(engine::Prefs::GetInt(ConstValue::ClickZupAdCountKey), 2);
  EXPECT_EQ(desktop.Opened(), "xdg-open https://store.example.invalid/ocean\n")
      << "a failed gate opens nothing";
  EXPECT_TRUE(screen->Owner()->ActiveInHierarchy());
  EXPECT_EQ(engine::Time::TimeScale(), 0) << "the ad still holds the game";

  // Together with the 2 s above this makes 5.1 s, just past the five-second lock.
  StepSeconds(3.1);
  EXPECT_TRUE(screen->isCloseable);
  EXPECT_TRUE(screen->checkMarkCloseObj->ActiveSelf());
  // The second tap lands on a screen already closed and must not report again, or finished would
  // be 2.
  Tap(screen->closeBtn.Get());
  Tap(screen->closeBtn.Get());
  EXPECT_FALSE(screen->Owner()->ActiveInHierarchy());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);

  WaitForTracking();
  std::map<std::string, int> received = Received();
  EXPECT_EQ(received["ad-impression"], 1);
  EXPECT_EQ(received["ad-count"], 1);
  EXPECT_EQ(received["ad-click"], 2);
}

// Shows the same screen twice: the first view is stopped part-way through the popup, the second
// runs to its end.
TEST_F(InHouseFormatsTest, TheRewardedVideoRewardsOnlyAFullViewAndItsStopPopupHoldsTheCount) {
  StartServer();
  ZupAdsManager* inventory = Inventory();
  std::vector<std::string> calls;
  auto show = [&] {
    return inventory->ShowRewardVideo([&] { calls.push_back("success"); },
                                      [&] { calls.push_back("closed"); });
  };
  ASSERT_TRUE(show());
  VideoRewardAdsFormat* screen = inventory->VideoRewardAds();
  Step(3);
  EXPECT_TRUE(screen->bannerVideo_VideoPlayer->IsPlaying()) << LoggedText();
  EXPECT_EQ(screen->close_RemainText->text, "30 Seconds Remaining");
  StepSeconds(2);
  Tap(screen->closeBtn.Get());
  EXPECT_FALSE(screen->stopAdsPopup->Owner()->ActiveSelf()) << "not closeable in the first 5 seconds";

  // About 10 s have now passed, so the close button asks through the popup instead of being
  // ignored.
  StepSeconds(8);
  EXPECT_EQ(screen->state, RewardVideoState::Closeable);
  Tap(screen->closeBtn.Get());
  EXPECT_TRUE(screen->stopAdsPopup->Owner()->ActiveSelf());
  const std::string held = screen->close_RemainText->text;
  StepSeconds(6);
  EXPECT_EQ(screen->close_RemainText->text, held) << "the count stands still while the popup asks";
  Tap(screen->stopAdsPopup->ResumeBtn());
  // The text counts whole seconds, so waiting a little over two of them guarantees a different
  // number once the count runs again.
  StepSeconds(2.1);
  EXPECT_NE(screen->close_RemainText->text, held);
  Tap(screen->closeBtn.Get());
  Tap(screen->stopAdsPopup->StopBtn());
  EXPECT_FALSE(screen->Owner()->ActiveInHierarchy());
  EXPECT_THAT(calls, ::testing::ElementsAre("closed"));
  EXPECT_EQ(engine::Time::TimeScale(), 1);

  calls.clear();
  ASSERT_TRUE(show());
  EXPECT_FALSE(screen->stopAdsPopup->Owner()->ActiveSelf()) << "the next show closes the popup";
  // Just past the 30 s count. Reaching the end calls nothing yet; both callbacks wait for the
  // close tap, with the reward first.
  StepSeconds(30.2);
  EXPECT_EQ(screen->state, RewardVideoState::Complete);
  EXPECT_TRUE(screen->bannerImage_Image->Owner()->ActiveSelf());
  EXPECT_TRUE(calls.empty());
  Tap(screen->closeBtn.Get());
  EXPECT_THAT(calls, ::testing::ElementsAre("success", "closed"));

  WaitForTracking();
  // The view that was stopped counts as an impression as well as the full one.
  EXPECT_EQ(Received()["ad-impression"], 2) << LoggedText();
}

TEST_F(InHouseFormatsTest, EveryThirdAdIsInHouseUntilOneIsClickedThenAdmobServesThemAll) {
  Config({{"inter_interval", 0}});
  StartServer();
  ZupAdsManager* inventory = Inventory();
  AdsManager& ads = *AdsManager::Instance();
  // Both sources must be ready before the first show, otherwise the sequence would reflect which
  // ad had loaded and not the rule for choosing.
  ASSERT_TRUE(StepUntil([&] { return inventory->HasAdsFromServer() && ads.AdmobControl()->HasInter(); }, 10))
      << LoggedText();
  // Closes the ad and waits for the next one to be ready, so the following show in the loop has
  // something to choose from.
  auto closeAdmob = [&] {
    StepSeconds(3.5);
    engine::SceneObject* close = engine::World::Find("sdkAdCloseButton");
    ASSERT_NE(close, nullptr);
    Tap(close->GetComponent<engine::Button>());
    StepUntil([&] { return ads.HasInters(); }, 5);
  };
  auto closeZup = [&] {
    StepSeconds(5.1);
    Tap(inventory->InterAds()->closeBtn.Get());
    StepUntil([&] { return ads.HasInters(); }, 5);
  };
  std::vector<std::string> sources;
  for (int show = 1; show <= 6; ++show) {
    ads.ShowInterstitial(nullptr);
    // Only a visible in-house screen counts as zup. InterAds() is checked for null first because
    // the loop also asks on the turns that Admob serves.
    const bool zup = inventory->InterAds() && inventory->InterAds()->Owner()->ActiveInHierarchy();
    sources.push_back(zup ? "zup" : "admob");
    // The click is counted at once, so the gate it raises can stay unanswered. Without it the
    // sixth show would be in-house again.
    if (zup && show == 3) Tap(inventory->InterAds()->downloadBtn.Get());
    if (zup) {
      closeZup();
    } else {
      closeAdmob();
    }
  }
  EXPECT_THAT(sources, ::testing::ElementsAre("admob", "admob", "zup", "admob", "admob", "admob"));
  // The first counter covers both sources, the second only the in-house show, here number 3 of 6.
  EXPECT_EQ(engine::Prefs::GetInt(ConstValue::ShowAdCountKey), 6);
  EXPECT_EQ(engine::Prefs::GetInt(ConstValue::ShowZupAdCountKey), 1);
  EXPECT_EQ(engine::Prefs::GetInt(ConstValue::ClickZupAdCountKey), 1);
  WaitForTracking();
  EXPECT_EQ(Received()["ad-click"], 1);
}

}  // namespace
}  // namespace JVT::Ads
