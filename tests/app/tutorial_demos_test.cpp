// The tutorial's demo screens played by the program through their scripts in tests/scripts,
// checked by the screenshots and the objects they dumped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// The dumps keep the order in which they were read, so n tells apart the moments at which a script
// dumped the same object. X and Y are the first two numbers of its "position".
struct DemoRun {
  fs::path record;
  std::vector<nlohmann::json> dumps;

  // The n-th dump (from 0) of the object whose path ends with name.
  const nlohmann::json& Dump(const std::string& name, int n = 0) const {
    // Static, so the reference handed back outlives the call. Reading a key of this null value
    // throws, so a dump the script never made fails the test instead of passing as a position of
    // 0.
    static const nlohmann::json none;
    for (const nlohmann::json& dump : dumps) {
      // The && lowers n only on a dump whose name matches. With n = 1 the first match compares 1
      // with 0 and leaves n at 0, and the second match is returned. The path must end with the
      // name, so "btn" does not find "btn0".
      if (dump["path"].get<std::string>().ends_with(name) && n-- == 0) return dump;
    }
    return none;
  }
  float X(const std::string& name, int n = 0) const { return Dump(name, n)["position"][0].get<float>(); }
  float Y(const std::string& name, int n = 0) const { return Dump(name, n)["position"][1].get<float>(); }
};

// Plays tests/scripts/tutorial_demo<n>.script in the scene "Demo <n>"; every screenshot named
// must be there.
DemoRun PlayDemo(int n, const std::vector<std::string>& screenshots) {
  const std::string script = "tutorial_demo" + std::to_string(n);
  fs::path dir = test_support::FreshRunDir("pimbo_" + script);
  // The checks here are EXPECTs because gtest's ASSERTs need a function that returns void; a
  // failed run therefore still goes on to read its dumps.
  EXPECT_EQ(test_support::RunProgram("--headless --scene 'Demo " + std::to_string(n) + "'",
                                     test_support::ScriptFile(script), dir / "record", dir / "data",
                                     dir / "out.log"),
            0)
      << "see " << dir.string() << "/out.log";
  DemoRun run{dir / "record", {}};
  for (const std::string& shot : screenshots) EXPECT_TRUE(fs::exists(run.record / shot)) << shot;
  run.dumps = test_support::ReadJsonLines(run.record / "dump.jsonl");
  return run;
}

TEST(TutorialDemos, TheTapHintTapsTheButtonAndThePointingHandPointsAtPimbo) {
  DemoRun run = PlayDemo(1, {"tutorial_tap.png", "tutorial_point.png"});
  EXPECT_NEAR(run.X("Pointer"), run.X("btn"), 0.01);
  EXPECT_NEAR(run.Y("Pointer"), run.Y("btn"), 0.01);
  // The pointer is dumped once for each hint, so its second dump belongs to the pointing hand.
  EXPECT_NEAR(run.X("Pointer", 1), run.X("PimboHand"), 0.01);
  EXPECT_NEAR(run.Y("Pointer", 1), run.Y("PimboHand"), 0.01);
}

TEST(TutorialDemos, TheFollowingHintStaysOnTheSlidingButton) {
  DemoRun run = PlayDemo(2, {"tutorial_follow_a.png", "tutorial_follow_b.png"});
  // Without this, a button that never moved would let the following checks pass with a hand that
  // stands still.
  EXPECT_GT(std::abs(run.X("btn", 1) - run.X("btn", 0)), 2) << "the button slid";
  for (int n : {0, 1}) {
    // The hand catches up in the next frame's routines: at most a frame behind.
    EXPECT_NEAR(run.X("Pointer", n), run.X("btn", n), 0.2) << n;
    // Only X is allowed the lag of a frame; in Y the hand must match the button closely.
    EXPECT_NEAR(run.Y("Pointer", n), run.Y("btn", n), 0.01) << n;
  }
}

TEST(TutorialDemos, TheHoldingHandDragsOneWayAgainAndBackAndForth) {
  DemoRun run = PlayDemo(3, {"tutorial_drag_start.png", "tutorial_drag.png", "tutorial_swipe_left.png",
                             "tutorial_back_and_forth_there.png", "tutorial_back_and_forth_back.png"});
  // The two bounds together catch the hand in the middle of its way: at either end it would show
  // nothing about the drag.
  EXPECT_GT(run.X("Pointer", 0), -5) << "on its way from the apple to the present";
  EXPECT_LT(run.X("Pointer", 0), 5);
  EXPECT_EQ(run.Dump("Pointer", 1)["scale"][0], -1) << "the swipe to the left is drawn mirrored";
  // Dumps 2 and 3 are both taken during the back-and-forth hint, so a smaller X in the later one
  // means the hand has turned round.
  EXPECT_LT(run.X("Pointer", 3), run.X("Pointer", 2)) << "coming back along the pad";
}

TEST(TutorialDemos, TheFocusMaskClosesInOnEachButtonInTurnAndLetsGo) {
  DemoRun run = PlayDemo(
      4, {"tutorial_focus_first.png", "tutorial_focus_letting_go_first.png", "tutorial_focus_closing_in.png",
          "tutorial_focus_second.png", "tutorial_focus_letting_go.png", "tutorial_focus_gone.png"});
  // The script has to dump "Center" three times: on the first button, while closing in on the
  // second, and once settled there. A dump added or taken out in between shifts these numbers.
  EXPECT_NEAR(run.X("Center", 0), run.X("btn0"), 0.01);
  EXPECT_NEAR(run.X("Center", 2), run.X("btn1"), 0.01);
  // The third number of "rect" serves as the width, for the hole and for the button alike.
  const auto width = [&run](int n) { return run.Dump("Center", n)["rect"][2].get<float>(); };
  EXPECT_GT(width(1), width(2)) << "the hole is still closing in";
  EXPECT_GT(width(2), run.Dump("btn1")["rect"][2].get<float>()) << "and ends round the button";
}

TEST(TutorialDemos, TheChangeButtonLaysTheSpinArrowFlatAndPressedAgainStandsItUp) {
  DemoRun run = PlayDemo(5, {"tutorial_spin.png", "tutorial_spin_flat.png", "tutorial_spin_again.png"});
  // Lying flat shows as a smaller Y scale on "Tilt": above 0.9 counts as standing, below 0.5 as
  // flat, so a half-finished change passes neither check.
  const auto tilt = [&run](int n) { return run.Dump("Tilt", n)["scale"][1].get<float>(); };
  EXPECT_GT(tilt(0), 0.9f);
  EXPECT_LT(tilt(1), 0.5f);
  EXPECT_GT(tilt(2), 0.9f) << "the first spin is back";
  EXPECT_NEAR(run.X("SpinArrow"), run.X("itemToSpin"), 0.01);
  EXPECT_NEAR(run.Y("SpinArrow"), run.Y("itemToSpin"), 0.01);
}

TEST(TutorialDemos, TheEngineDemoLinksToEveryScreenAndTheHelpNamesThem) {
  fs::path dir = test_support::FreshRunDir("pimbo_tutorial_demo_links");
  std::ofstream script(dir / "links.script");
  // One object for each demo screen, in the order of the demo numbers; these count from 1, hence
  // marks[n - 1].
  const char* const marks[] = {"pointButton", "pos0", "swipeLeftButton", "btn0", "itemToSpin"};
  for (int n = 1; n <= 5; ++n) {
    // Each round ends back on the menu, and PlayButton must be active there before the next link
    // can be tapped.
    script << "tap Link Demo " << n << "\nwait 0.2\nexpect-active " << marks[n - 1]
           << "\ntap backButton\nwait 0.2\nexpect-active PlayButton\n";
  }
  // Closing writes out what the stream still buffers; the program would otherwise read a script
  // cut short.
  script.close();
  EXPECT_EQ(test_support::RunProgram("--headless --scene Demo", dir / "links.script", dir / "record",
                                     dir / "data", dir / "out.log"),
            0)
      << "see " << dir.string() << "/out.log";
  const std::string help = (dir / "help.txt").string();
  // An ASSERT, since without a successful run there is no help text worth searching.
  ASSERT_EQ(std::system((std::string(PIMBO_EXECUTABLE) + " --help > " + help).c_str()), 0);
  std::string text = test_support::ReadText(help);
  for (int n = 1; n <= 5; ++n)
    EXPECT_NE(text.find("'Demo " + std::to_string(n) + "'"), std::string::npos) << n;
}

}  // namespace
