#include "game/ads/ads_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ads/bootstrap.h"
#include "platform/engine/core/scene_object.h"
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
  EXPECT_THAT(calls, ElementsAre("finished not shown", "closed", "closed without success"));

  ads.ShowInterstitial(nullptr);
  ads.ShowRewardVideo(nullptr, nullptr);
  ads.ShowRewardVideo([&] { calls.push_back("success"); }, nullptr);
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

}  // namespace
}  // namespace JVT::Ads
