/*
 * Checks the event names that the play reports send. A table pairs a call with the exact name
 * expected, covering levels, sessions, stickers, quiz answers and ads. A separate test shows that
 * these reports do not obey the switches on GAManager.
 */
#include "game/analytics/ga_manager_custom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "game/core/sticker.h"
#include "tests/game/analytics/analytics_fixture.h"

namespace {

using ::testing::ElementsAre;

class GAManagerCustomTest : public AnalyticsTest {};

TEST_F(GAManagerCustomTest, NamesCarryNormalisedAssetNamesAndPlainNumbers) {
  Sticker sticker;
  sticker.name = "Cat Wave";
  struct Case {
    // A std::function is used because the sticker entries capture a local object, which a plain
    // function pointer could not do.
    std::function<void(GAManagerCustom&)> track;
    std::string name;
  };
  // Names are put in lower case and each space becomes one underscore, so the two spaces in "Big
  // Fish" give "big__fish". Numbers follow without padding: session 2, step 12 ends in "_2_12".
  const Case cases[] = {
      {[](GAManagerCustom& ga) { ga.TrackStartLevel("Sea Turtle"); }, "level_start_sea_turtle"},
      {[](GAManagerCustom& ga) { ga.TrackSession("Big  Fish", 2); }, "play_level_big__fish_session_2"},
      {[](GAManagerCustom& ga) { ga.TrackPlaySession(10); }, "play_session_10"},
      {[](GAManagerCustom& ga) { ga.TrackSessionStep("Sea Turtle", 2, 12); },
       "play_level_sea_turtle_session_2_12"},
      {[](GAManagerCustom& ga) { ga.TrackAnswerTheQuestion("Sea Turtle", true); },
       "answer_question_sea_turtle_correct"},
      {[](GAManagerCustom& ga) { ga.TrackAnswerTheQuestion("Sea Turtle", false); },
       "answer_question_sea_turtle_wrong"},
      {[&](GAManagerCustom& ga) { ga.TrackUnlockedSticker(sticker); }, "get_sticker_cat_wave"},
      {[&](GAManagerCustom& ga) { ga.TrackUseSticker(sticker); }, "use_sticker_cat_wave"},
      {[](GAManagerCustom& ga) { ga.TrackAverageStickerUsed(0); }, "use_count_sticker_0"},
      {[](GAManagerCustom& ga) { ga.TrackInternAds(); }, "show_intern_ads"},
      {[](GAManagerCustom& ga) { ga.TrackRewardAds(); }, "show_reward_ads"},
      {[](GAManagerCustom& ga) { ga.TrackRewardInter(); }, "show_reward_inter"},
      {[](GAManagerCustom& ga) { ga.TrackLevel(7); }, "level_7"},
  };
  for (const Case& c : cases) {
    // Emptying the list first lets the check below also catch a call that sends more than one
    // event.
    sent.clear();
    c.track(*GAManagerCustom::Instance());
    EXPECT_THAT(sent, ElementsAre(c.name));
  }
}

TEST_F(GAManagerCustomTest, PlayReportsIgnoreTheAdReportSwitches) {
  JVT::FirebaseLib::FA::GAManager* ads = JVT::FirebaseLib::FA::GAManager::Instance();
  // Both switches are off, yet the event must still be sent and echoed to the log.
  ads->debug = false;
  ads->sendTracking = false;

  GAManagerCustom::Instance()->TrackInternAds();

  EXPECT_THAT(sent, ElementsAre("show_intern_ads"));
  EXPECT_EQ(LogCount(engine::LogLevel::Debug, "<color=yellow>GA log:</color> show_intern_ads"), 1);
}

}  // namespace
