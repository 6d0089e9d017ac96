// Plays the program itself, headless or in a window, through automation scripts,
// and checks what it recorded.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProgramRun;

// Writes the script into a fresh folder and plays it there. The folder is named after the run, so
// runs whose results are compared need different names.
ProgramRun Play(const std::string& script, const std::string& extraArgs, const std::string& name) {
  fs::path dir = test_support::FreshRunDir("pimbo_app_test_" + name);
  // The temporary stream closes at the end of this statement, so the script is wholly on disk
  // before the program reads it.
  std::ofstream(dir / "script.txt") << script;
  return test_support::PlayIn(dir, extraArgs, dir / "script.txt");
}

// Channels are int rather than bytes, so -1 can mark a picture that did not load and differences
// can go below zero.
struct Pixel {
  int r, g, b, a;
};

// Converting to RGBA32 puts the bytes in the order r, g, b, a whatever format the PNG had. Rows
// are pitch bytes apart, which may be more than width x 4, so the offset is y * pitch + x * 4. The
// point must lie inside the picture.
Pixel PixelAt(const fs::path& png, int x, int y) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return {-1, -1, -1, -1};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  Pixel pixel{p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(s);
  return pixel;
}

// Played by two tests. The two taps should leave the counter at 2, which the dump then prints into
// the run's output.
const char* kDemoScript = R"(
wait 0.5
tap PlayButton
tap PlayButton
dump Counter
expect-active Title
screenshot shot.png
)";

TEST(Program, HeadlessDemoPlaysAndRecords) {
  ProgramRun run = Play(kDemoScript, "--headless --scene Demo", "headless");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("\"text\":\"2\""), std::string::npos) << "two taps count two";
  ASSERT_TRUE(fs::exists(run.record / "shot.png"));
  // The faded picture (alpha 0) leaves the sky colour where it stands.
  Pixel sky = PixelAt(run.record / "shot.png", 5, 700);
  // Compared with a sky pixel of the same screenshot rather than a fixed colour, so the check
  // survives a change of background.
  Pixel faded = PixelAt(run.record / "shot.png", 843, 540);
  EXPECT_EQ(faded.r, sky.r);
  EXPECT_EQ(faded.b, sky.b);
  // The picture outside the mask is clipped; the one that is not maskable shows.
  Pixel clipped = PixelAt(run.record / "shot.png", 940, 320);
  EXPECT_EQ(clipped.b, sky.b);
  Pixel unmasked = PixelAt(run.record / "shot.png", 900, 187);
  EXPECT_GT(unmasked.r, 200);
  EXPECT_LT(unmasked.b, 150);
  std::ifstream log(run.record / "log.txt");
  EXPECT_TRUE(log.good());
}

// All three channels must be equal and from 140 to 180: (160, 160, 160) passes, (160, 161, 160)
// does not. The -1 of a picture that failed to load is equal too, but falls below the range.
bool IsCoverGrey(Pixel p) {
  return p.r == p.g && p.g == p.b && p.r >= 140 && p.r <= 180;
}
// Allows 3 steps on each channel and ignores alpha: (252, 217, 102) is near (255, 214, 102), while
// a red of 251 is not.
bool IsNear(Pixel p, Pixel expected) {
  return std::abs(p.r - expected.r) <= 3 && std::abs(p.g - expected.g) <= 3 &&
         std::abs(p.b - expected.b) <= 3;
}

TEST(Program, DemoScriptRubsTheScratchCardOffItsPicture) {
  std::ifstream file(std::string(PIMBO_SOURCE_DIR) + "/tests/app/demo.script");
  std::stringstream script;
  script << file.rdbuf();
  // A file that did not open leaves the stream empty; stopping here keeps that from passing as a
  // script with nothing to do.
  ASSERT_FALSE(script.str().empty());
  ProgramRun run = Play(script.str(), "--headless --scene Demo", "demo_script");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const fs::path swiped = run.record / "demo_rubbing.png", rubbed = run.record / "demo_later.png";
  ASSERT_TRUE(fs::exists(swiped) && fs::exists(rubbed)) << run.output;
  // The card is centred at (1080, 260), 213 pixels square: a warm sky over a hill, a red sun.
  const Pixel skyOfPicture{255, 214, 102, 255}, sunOfPicture{230, 60, 50, 255};
  Pixel inTheSwipe = PixelAt(swiped, 1080, 260);
  EXPECT_TRUE(IsNear(inTheSwipe, skyOfPicture)) << inTheSwipe.r << " " << inTheSwipe.g << " " << inTheSwipe.b;
  // The card reaches about 106 pixels from its centre, so this point, 80 above it, and the next,
  // 47 to the right and 52 above, both lie on the card. Grey there means the cover is still on.
  EXPECT_TRUE(IsCoverGrey(PixelAt(swiped, 1080, 180))) << "above the swipe the cover stays";
  EXPECT_TRUE(IsCoverGrey(PixelAt(swiped, 1127, 208)));
  EXPECT_TRUE(IsNear(PixelAt(rubbed, 1080, 180), skyOfPicture)) << "rubbed all over, the rest goes at once";
  EXPECT_TRUE(IsNear(PixelAt(rubbed, 1127, 208), sunOfPicture));
  EXPECT_NE(run.output.find("\"text\":\"scratch card done\""), std::string::npos) << run.output;
}

// The seed is fixed and each run records into its own folder, so the two PNG files must match byte
// for byte, not merely look alike.
TEST(Program, SameScriptAndSeedGiveTheSameFrame) {
  ProgramRun a = Play(kDemoScript, "--headless --scene Demo --seed 7", "repeat_a");
  ProgramRun b = Play(kDemoScript, "--headless --scene Demo --seed 7", "repeat_b");
  ASSERT_EQ(a.exitCode, 0);
  ASSERT_EQ(b.exitCode, 0);
  std::ifstream fa(a.record / "shot.png", std::ios::binary), fb(b.record / "shot.png", std::ios::binary);
  std::string pa((std::istreambuf_iterator<char>(fa)), {}), pb((std::istreambuf_iterator<char>(fb)), {});
  // Without this, two screenshots that could not be read would compare equal as empty strings.
  EXPECT_FALSE(pa.empty());
  EXPECT_EQ(pa, pb);
}

TEST(Program, TerminalShowsDebugLinesOnlyWhenVerboseAndTheLogKeepsThemAnyway) {
  for (bool verbose : {false, true}) {
    // Starting a level logs its analytics event in colour.
    ProgramRun run = Play("wait 6.5\ntap playButton\nwait 0.5\ntap Animals\nwait 0.5\ntap Cat\nwait 1\n",
                          verbose ? "--headless --verbose" : "--headless", verbose ? "verbose" : "quiet");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // One comparison serves both passes: debug lines must be found when verbose is true and must
    // be missing when it is false. The checks of the log file below are the same for both.
    EXPECT_EQ(run.output.find("DEBUG ") != std::string::npos, verbose) << run.output;
    const std::string log = test_support::ReadText(run.record / "log.txt");
    EXPECT_NE(log.find("DEBUG GA log: level_start_cat"), std::string::npos) << "the log file keeps the text";
    EXPECT_EQ(log.find("<color="), std::string::npos) << "and not its tags";
  }
}

// The line is searched for as a part of the output. A case that ends it with a newline also pins
// the end of the message; one without, such as Covered or OffScreen, leaves the rest open.
struct FailingScript {
  const char* name;
  const char* script;
  const char* line;  ///< what the run reports, once (the line starts so)
  const char* arguments = "--headless";
};

// GoogleTest finds this by argument type and prints the expected line for a case instead of the
// raw bytes of the struct.
void PrintTo(const FailingScript& c, std::ostream* out) {
  *out << c.line;
}

class FailingScriptTest : public testing::TestWithParam<FailingScript> {};

TEST_P(FailingScriptTest, ExitsWithOneAndSaysTheLineTheCommandAndWhyOnce) {
  const FailingScript& c = GetParam();
  ProgramRun run = Play(c.script, c.arguments, std::string("failing_") + c.name);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find(std::string("ERROR ") + c.line), std::string::npos) << run.output;
  // First and last occurrence at the same place means the report is printed once. The check above
  // has already made sure that it is there at all.
  EXPECT_EQ(run.output.find("script line"), run.output.rfind("script line")) << run.output;
  EXPECT_NE(test_support::ReadText(run.record / "log.txt").find(c.line), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingScriptTest,
    testing::Values(
        FailingScript{"NoObject", "wait 0.1\ntap NoSuchThing\n",
                      "script line 2: tap: no object 'NoSuchThing'\n"},
        // A finger touches only what a child could: the theme buttons wait in a panel not yet opened,
        FailingScript{"Inactive", "wait 6.5\ntap Animals\n",
                      "script line 2: tap: 'Canvas/selectThemePanel/themeButtons/Animals' is inactive\n"},
        FailingScript{"InactivePress", "wait 6.5\npress Animals\n",
                      "script line 2: press: 'Canvas/selectThemePanel/themeButtons/Animals' is inactive\n"},
        // and once a theme is chosen its level panel lies over them: the tap would start a level.
        FailingScript{"Covered", "wait 6.5\ntap playButton\nwait 0.5\ntap Animals\nwait 0.5\ntap Ocean\n",
                      "script line 6: tap: 'Canvas/selectThemePanel/themeButtons/Ocean' is covered by "
                      "Canvas/selectLevelPanel/"},
        FailingScript{"Transparent", "wait 0.1\nrub Faded\n",
                      "script line 2: rub: 'Canvas/Faded' is fully transparent\n", "--headless --scene Demo"},
        // At 800 pixels wide the outer columns of the demo stand past the screen's edges.
        FailingScript{"OffScreen", "wait 0.1\ndrag ScratchCard 100,100\n",
                      "script line 2: drag: 'Canvas/ScratchCard' is off screen at ",
                      "--headless --scene Demo --size 800x720"},
        FailingScript{"LogNeverSaid", "wait 0.1\nexpect-log never said\n",
                      "script line 2: expect-log: no log line contains 'never said'\n"},
        FailingScript{"Timeout", "# waits a second\nwait-until Nowhere 1\n",
                      "script line 2: wait-until: 'Nowhere' did not appear within 1 s\n"},
        FailingScript{"PartSecond", "wait-until Nowhere 0.25\n",
                      "script line 1: wait-until: 'Nowhere' did not appear within 0.25 s\n"},
        FailingScript{"Unknown", "wait 0.1\n\njump high\n", "script line 3: jump: no such command\n"},
        FailingScript{"MissingArgument", "drag Piece0\n", "script line 1: drag: needs 2 arguments\n"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
