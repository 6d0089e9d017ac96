// Plays the ads scripts of tests/scripts with the program, headless, from the start scene,
// and checks the conversation with the ads SDK that ads.jsonl kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramRun;
using ::testing::ElementsAre;

// Runs one script in a fresh folder, named after the script unless `run` gives another name. A
// test that plays the same script twice and needs both records must pass different names:
// "repeat_a" gives pimbo_ads_repeat_a.
ProgramRun Play(const std::string& script, const std::string& extraArguments = "",
                const std::string& run = "") {
  const fs::path dir = test_support::FreshRunDir("pimbo_ads_" + (run.empty() ? script : run));
  return test_support::PlayIn(dir, "--headless --scene Start --size 1280x720 " + extraArguments,
                              test_support::ScriptFile(script));
}

// Looks at the output as well as the exit code, and prints the whole output when either check
// fails.
void ExpectCleanRun(const ProgramRun& run) {
  EXPECT_EQ(run.output.find("failed:"), std::string::npos) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

std::vector<nlohmann::json> AdsRecord(const ProgramRun& run) {
  return test_support::ReadJsonLines(run.record / "ads.jsonl");
}

/// "call NAME" or "event NAME" of one kind ("" for the SDK's own), in order.
std::vector<std::string> Conversation(const std::vector<nlohmann::json>& lines, const std::string& kind) {
  std::vector<std::string> said;
  for (const nlohmann::json& line : lines) {
    // A line with no kind counts as "", which is how the SDK's own calls and events are selected.
    if (line.value("kind", "") != kind) continue;
    said.push_back(line.contains("call") ? "call " + line["call"].get<std::string>()
                                         : "event " + line["event"].get<std::string>());
  }
  return said;
}

// Frames of the lines whose call or event is `what`, in record order. Both are looked up with an
// empty default, so a line lacking one of them is still compared by the other.
std::vector<int64_t> FramesOf(const std::vector<nlohmann::json>& lines, const std::string& what,
                              const std::string& kind) {
  std::vector<int64_t> frames;
  for (const nlohmann::json& line : lines) {
    if (line.value("kind", "") == kind && (line.value("call", "") == what || line.value("event", "") == what))
      frames.push_back(line["frame"].get<int64_t>());
  }
  return frames;
}

TEST(AdsScripts, OceanOpensForGoodOnceItsTrailerHasPlayedThrough) {
  ProgramRun run = Play("ads_ocean_unlocked");
  ExpectCleanRun(run);
  std::vector<nlohmann::json> lines = AdsRecord(run);
  // Stops the test before lines[0] could be read from an empty record.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0]["call"], "set-request-configuration");
  EXPECT_EQ(lines[0]["childDirected"], true);
  EXPECT_THAT(Conversation(lines, ""), ElementsAre("call set-request-configuration", "call initialize",
                                                   "call set-app-pause-on-background", "event initialized"));
  EXPECT_THAT(Conversation(lines, "rewarded"),
              ElementsAre("call load", "event loaded", "call show", "event opened", "event impression",
                          "event paid", "event reward", "event closed", "call load"));
  // The trailer's 12 seconds of real time lie between the show and the reward.
  const int64_t shown = FramesOf(lines, "show", "rewarded")[0];
  // 12 s at 60 frames a second is 720 frames, and the check allows 3 either way.
  EXPECT_NEAR(FramesOf(lines, "reward", "rewarded")[0] - shown, 12 * 60, 3);
  EXPECT_NE(test_support::ReadText(run.record / "log.txt").find("DEBUG On success"), std::string::npos);
  for (const char* shot : {"ads_rewarded_start.png", "ads_rewarded_countdown.png", "ads_rewarded_end.png"})
    EXPECT_TRUE(fs::exists(run.record / shot)) << shot;
}

TEST(AdsScripts, ATrailerClosedEarlyLeavesOceanLockedAndGrantsNothing) {
  ProgramRun run = Play("ads_rewarded_closed_early");
  ExpectCleanRun(run);
  // The same conversation as for a trailer played through, less "event reward". The next load
  // still follows the close.
  EXPECT_THAT(Conversation(AdsRecord(run), "rewarded"),
              ElementsAre("call load", "event loaded", "call show", "event opened", "event impression",
                          "event paid", "event closed", "call load"));
  EXPECT_EQ(test_support::ReadText(run.record / "log.txt").find("On success"), std::string::npos);
}

TEST(AdsScripts, MenuReturnsShowAnInterstitialOnlyOnceThePauseHasPassed) {
  ProgramRun run = Play("ads_menu_interstitials");
  ExpectCleanRun(run);
  std::vector<nlohmann::json> lines = AdsRecord(run);
  std::vector<int64_t> shows = FramesOf(lines, "show", "interstitial");
  // Asserted because both entries are read next. The gap must be at least (90 + 3) * 60 = 5580
  // frames; taking 3 s for the ad instead of 3.5 leaves 30 frames of slack.
  ASSERT_EQ(shows.size(), 2u);
  // 90 s of game time apart; the first ad stood the game still for its 3.5 s on screen.
  EXPECT_GE(shows[1] - shows[0], (90 + 3) * 60);
  EXPECT_TRUE(fs::exists(run.record / "ads_interstitial.png"));
}

// The first level played to its win screen by next_level.script, whose own story turns
// interstitials off: here they stay on, and the next-level button brings one up.
TEST(AdsScripts, TheNextLevelButtonShowsAnInterstitialOverTheNextLevel) {
  const fs::path dir = test_support::FreshRunDir("pimbo_ads_next_level");
  std::ifstream story(test_support::ScriptFile("next_level"));
  std::string script;
  // Copies the story up to and including the tap on nextButton. Lines that begin with "ads " are
  // left out, and whatever followed the tap is replaced by the checks appended below.
  for (std::string line; std::getline(story, line);) {
    if (line.starts_with("ads ")) continue;
    script += line + "\n";
    if (line == "tap nextButton") break;
  }
  script +=
      "wait 1.5\nexpect-active sdkAdScreen\nexpect-pref unlocked_Dog 1\nexpect-pref show_ads_count 1\n"
      "wait 2\ntap sdkAdCloseButton\nwait 0.5\nexpect-inactive sdkAdScreen\n";
  // The temporary stream closes at the end of this statement, so the script is written out before
  // the program starts.
  std::ofstream(dir / "script.txt") << script;
  ProgramRun run = test_support::PlayIn(dir, "--headless --scene Start --size 1280x720", dir / "script.txt");
  ExpectCleanRun(run);
  // One load comes while the ad is still open, right after it is paid, and another follows the
  // close.
  EXPECT_THAT(Conversation(AdsRecord(run), "interstitial"),
              ElementsAre("call load", "event loaded", "call show", "event opened", "event impression",
                          "event paid", "call load", "event loaded", "event closed", "call load"));
}

TEST(AdsScripts, FailedRequestsWaitLongerEachTimeOnTheSimulatedClock) {
  ProgramRun run = Play("ads_back_off");
  ExpectCleanRun(run);
  std::vector<nlohmann::json> lines = AdsRecord(run);
  std::vector<int64_t> loads = FramesOf(lines, "load", "interstitial");
  std::vector<int64_t> failures = FramesOf(lines, "load-failed", "interstitial");
  ASSERT_GE(failures.size(), 5u);
  std::vector<int64_t> waits;
  // Whole seconds from each failure to the request after it. The division drops part seconds: a
  // load 125 frames after its failure gives 2.
  for (size_t i = 0; i < 5; ++i) waits.push_back((loads[i + 1] - failures[i]) / 60);
  EXPECT_THAT(waits, ElementsAre(2, 5, 10, 20, 60));
  // The conversation ends on a successful load, so the requests went on past the failures until
  // one was answered.
  EXPECT_EQ(Conversation(lines, "interstitial").back(), "event loaded");
}

TEST(AdsScripts, OfflineRequestsStartTheFrameTheNetworkReturns) {
  ProgramRun run = Play("ads_offline");
  ExpectCleanRun(run);
  std::vector<nlohmann::json> lines = AdsRecord(run);
  for (const char* kind : {"interstitial", "rewarded"}) {
    std::vector<int64_t> loads = FramesOf(lines, "load", kind);
    // One load in the whole run: nothing is requested, and so nothing retried, while the network
    // is off. Its expected frame is 10 * 60 + 1 = 601, so 599 to 603 pass.
    ASSERT_EQ(loads.size(), 1u) << kind;
    // "network on" comes after 10 s offline, from the first frame on.
    EXPECT_NEAR(loads[0], 10 * 60 + 1, 2) << kind;
  }
}

TEST(AdsScripts, ABannerComesOnlyWhenTheSettingsTurnItOn) {
  const fs::path settings = test_support::FreshRunDir("pimbo_ads_banner_settings");
  std::ifstream packaged(std::string(PIMBO_SOURCE_DIR) + "/content/settings/Admob config ios.json");
  nlohmann::json config = nlohmann::json::parse(packaged);
  // These three fields are all that differs from the packaged settings. The packaged file stays as
  // it is, because the result goes to a folder of its own.
  config.update({{"useBannerAd", true}, {"autoShowBanner", true}, {"bannerSize", 1}});
  std::ofstream(settings / "Admob config ios.json") << config.dump();
  ProgramRun run = Play("ads_banner", "--settings " + settings.string());
  ExpectCleanRun(run);
  EXPECT_THAT(Conversation(AdsRecord(run), "banner"),
              ElementsAre("call banner-create", "call banner-load", "event loaded", "call banner-show",
                          "event impression"));
  EXPECT_TRUE(fs::exists(run.record / "ads_banner.png"));

  // The same script with the packaged settings. Its run name keeps it out of the first run's
  // folder, and ExpectCleanRun is not called because the script is expected to miss the banner
  // here.
  ProgramRun packagedRun = Play("ads_banner", "", "banner_packaged");
  EXPECT_NE(packagedRun.output.find("no object 'sdkBanner'"), std::string::npos)
      << "no banner with the packaged settings";
  EXPECT_TRUE(Conversation(AdsRecord(packagedRun), "banner").empty());
}

TEST(AdsScripts, TheSameScriptGivesTheSameConversation) {
  ProgramRun first = Play("ads_ocean_unlocked", "", "repeat_a");
  ProgramRun second = Play("ads_ocean_unlocked", "", "repeat_b");
  ExpectCleanRun(first);
  ExpectCleanRun(second);
  // Compares the files as text, so frame numbers and field order must match too, not just the
  // sequence of calls.
  EXPECT_EQ(test_support::ReadText(first.record / "ads.jsonl"),
            test_support::ReadText(second.record / "ads.jsonl"));
}

}  // namespace
