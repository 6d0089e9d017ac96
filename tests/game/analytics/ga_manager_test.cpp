/*
 * Checks the ad reports and general logging of GAManager: the names it builds, its two switches
 * and how it loads its settings. A call to the manager can have two effects, a coloured line in
 * the log and an event passed to AnalyticsService, and each has its own switch. Settings are read
 * when Instance() builds the manager, so a test that wants other settings writes them first or
 * unloads the old manager.
 */
#include "game/analytics/ga_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/analytics/analytics_fixture.h"

namespace JVT::FirebaseLib::FA {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GAManagerTest : public AnalyticsTest {};

TEST_F(GAManagerTest, AdTrafficNamesPutTheNetworkBeforeThePlacement) {
  struct Case {
    std::function<void(GAManager&)> track;
    std::string name;
  };
  // The show calls take the placement first but the name puts it last: "next_level" with "zup_ads"
  // gives "inter_show_zup_ads_next_level". The reward-interstitial calls take no network, so only
  // the placement follows.
  const Case cases[] = {
      {[](GAManager& ga) { ga.TrackPosInterAds("home"); }, "inter_pos_home"},
      {[](GAManager& ga) { ga.TrackShowInterAds("next_level", "zup_ads"); }, "inter_show_zup_ads_next_level"},
      {[](GAManager& ga) { ga.TrackClickInterAds(); }, "inter_click"},
      {[](GAManager& ga) { ga.TrackDisplayRewardVideoAds("theme"); }, "rv_display_theme"},
      {[](GAManager& ga) { ga.TrackShowRewardVideoAds("theme", "admob"); }, "rv_show_admob_theme"},
      {[](GAManager& ga) { ga.TrackClickVideoRewardAds(); }, "rv_click"},
      {[](GAManager& ga) { ga.TrackPosRewardInterAds("menu"); }, "ri_pos_menu"},
      {[](GAManager& ga) { ga.TrackShowRewardInterAds("menu"); }, "ri_show_menu"},
      {[](GAManager& ga) { ga.TrackShowIcons(); }, "icons_display"},
      {[](GAManager& ga) { ga.TrackClickIcons(); }, "icons_click"},
      {[](GAManager& ga) { ga.TrackShowNative(); }, "native_display"},
      {[](GAManager& ga) { ga.TrackClickNative(); }, "native_click"},
  };
  for (const Case& c : cases) {
    sent.clear();
    c.track(*GAManager::Instance());
    EXPECT_THAT(sent, ElementsAre(c.name));
    // The log is not cleared between cases; a count of one still holds because no two names in the
    // table are the same.
    EXPECT_EQ(LogCount(engine::LogLevel::Debug, "<color=yellow>GA log:</color> " + c.name), 1) << c.name;
  }
}

// One combination of the two switches; the suite below runs the four possible ones to show that
// neither affects the other.
struct Switches {
  bool debug;
  bool sendTracking;
};

class GAManagerSwitchTest : public GAManagerTest, public ::testing::WithParamInterface<Switches> {};

TEST_P(GAManagerSwitchTest, DebugDecidesTheEchoAndSendTrackingTheSending) {
  const Switches c = GetParam();
  GAManager& ga = *GAManager::Instance();
  ga.debug = c.debug;
  ga.sendTracking = c.sendTracking;

  ga.LogEvent("quiz_open", services::EventParameter{"level", int64_t{3}});
  ga.SetUserProperties("theme", "Ocean");

  EXPECT_EQ(sent.size(), c.sendTracking ? 1u : 0u);
  // User properties obey sendTracking just as events do, so with it off the property never reaches
  // the service.
  EXPECT_EQ(AnalyticsService::Get().UserProperties().contains("theme"), c.sendTracking);
  EXPECT_EQ(LogCount(engine::LogLevel::Debug, "<color=yellow>GA log:</color> quiz_open"), c.debug ? 1 : 0);
  // Property name and value are joined by an underscore, and the value keeps its capital letter.
  EXPECT_EQ(LogCount(engine::LogLevel::Debug, "<color=blue>GA properties:</color> theme_Ocean"),
            c.debug ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, GAManagerSwitchTest,
                         ::testing::Values(Switches{true, true}, Switches{false, true}, Switches{true, false},
                                           Switches{false, false}),
                         [](const ::testing::TestParamInfo<Switches>& param) {
                           return std::string(param.param.debug ? "Debug" : "Quiet") +
                                  (param.param.sendTracking ? "Sending" : "NotSending");
                         });

TEST_F(GAManagerTest, OneParameterGoesOutAsAOneElementList) {
  std::vector<services::AnalyticsEvent> events;
  // Replaces the fixture's sink, which keeps only names, with one that keeps whole events so that
  // parameters can be checked.
  AnalyticsService::Configure([&](const services::AnalyticsEvent& event) { events.push_back(event); });
  GAManager::Instance()->LogEvent("with", services::EventParameter{"step", int64_t{4}});
  // An empty optional must give an empty parameter list, not a list with a blank entry.
  GAManager::Instance()->LogEvent("without", std::nullopt);

  ASSERT_EQ(events.size(), 2u);
  ASSERT_EQ(events[0].parameters.size(), 1u);
  EXPECT_EQ(events[0].parameters[0].name, "step");
  EXPECT_THAT(events[1].parameters, IsEmpty());
}

TEST_F(GAManagerTest, SettingsAssetIsReadAndFirstUseSwitchesCollectionOn) {
  // debug is false here while the default is true, so reading false back proves that the file was
  // used.
  WriteSettings("GA setting", R"({"debug": false, "sendTracking": true})");
  AnalyticsService::Get().SetCollectionEnabled(false);
  EXPECT_FALSE(GAManager::Instance()->debug);
  EXPECT_TRUE(GAManager::Instance()->sendTracking);
  EXPECT_TRUE(AnalyticsService::Get().IsCollectionEnabled());
  EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(GAManagerTest, MissingOrBrokenSettingsSayWhichAndKeepTheDefaults) {
  for (const char* contents : {"", R"({"debug": "no"})", "[true]"}) {
    SCOPED_TRACE(contents);
    // Settings are read only when the manager is built, so the one from the previous turn has to
    // go first.
    GAManager::Unload();
    log.lines.clear();
    // Empty contents write no file and so give the missing-asset case. That case must come first,
    // since files from later turns stay in the folder.
    if (*contents != '\0') WriteSettings("GA setting", contents);
    GAManager* ga = GAManager::Instance();
    ASSERT_NE(ga, nullptr);
    EXPECT_TRUE(ga->debug && ga->sendTracking);
    ASSERT_FALSE(log.Errors().empty());
    // The last error must name the asset, so that a maintainer can tell which settings file to
    // mend.
    EXPECT_THAT(log.Errors().back(), ::testing::HasSubstr("\"GA setting\""));
  }
}

}  // namespace
}  // namespace JVT::FirebaseLib::FA
