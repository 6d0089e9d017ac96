// Plays levels as a child would, through the automation scripts in tests/scripts, and
// checks what the program recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

using ScriptRun = test_support::ProgramRun;

ScriptRun PlayScript(const std::string& script, const std::string& args, const std::string& label) {
  // The label keeps the runs of one process apart and the process id those of test processes
  // running side by side.
  const fs::path dir =
      test_support::FreshRunDir("pimbo_level_scripts_" + label + "_" + std::to_string(::getpid()));
  return test_support::PlayIn(dir, "--headless --scene Gameplay " + args,
                              fs::path(PIMBO_SOURCE_DIR) / "tests" / "scripts" / script);
}

struct Heard {
  double time;
  std::string event;
  std::string sound;
};

std::vector<Heard> Sounds(const fs::path& record) {
  std::vector<Heard> sounds;
  std::ifstream file(record / "sounds.jsonl");
  for (std::string line; std::getline(file, line);) {
    // With exceptions turned off, a line that is not valid JSON gives a discarded value, which is
    // no object and is passed over. Missing fields become 0 or an empty text, and a missing file
    // gives an empty list.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object()) sounds.push_back({j.value("time", 0.0), j.value("event", ""), j.value("sound", "")});
  }
  return sounds;
}

std::vector<std::string> Played(const std::vector<Heard>& sounds) {
  std::vector<std::string> names;
  for (const Heard& h : sounds) {
    // Stops, pauses and resumes are left out; order and repeats are kept, which the tests rely on
    // when they compare, count or look at the end of the list.
    if (h.event == "play") names.push_back(h.sound);
  }
  return names;
}

// What a passing run recorded is not needed any more; a failing one stays to be looked at.
void Forget(const ScriptRun& run) {
  // Has to be the last call of a test, since it only knows of failures up to this point. An ASSERT
  // that ends the test earlier never gets here, so that folder stays too.
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

// The last is the cat named as its card comes alive, once the cheer is done.
const char* const kIntroSounds[] = {"RocketLanding", "Drum", "Jump", "Hooray", "A cat!"};

// The layout at 4:3 and 21:9 is checked frame by frame in the scene tests; a whole run at
// each shape would only repeat that, slowly.
TEST(LevelScripts, TheFirstLevelOfAnimalsPlaysTheFullIntro) {
  ScriptRun run = PlayScript("animals_first_level_intro.script", "--theme Animals --level 0", "intro");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* shot : {"intro_vehicle_landing.png", "intro_mascot_jump.png", "intro_walk.png",
                           "intro_happy_jump.png", "intro_card_tapped.png", "connect_the_dots.png"}) {
    EXPECT_TRUE(fs::exists(run.record / shot)) << shot;
  }
  // Equal as whole lists: a sound that is missing, repeated or out of turn fails.
  EXPECT_EQ(Played(Sounds(run.record)),
            std::vector<std::string>(std::begin(kIntroSounds), std::end(kIntroSounds)));
  Forget(run);
}

TEST(LevelScripts, HomeDuringTheIntroSilencesTheRestOfIt) {
  ScriptRun run = PlayScript("home_during_intro.script", "--theme Animals --level 0 --size 1024x768", "home");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<Heard> sounds = Sounds(run.record);
  auto home = std::find_if(sounds.begin(), sounds.end(), [](const Heard& h) { return h.sound == "Button"; });
  // Without a click the loop below would have nothing to go through and would pass without
  // checking anything.
  ASSERT_NE(home, sounds.end()) << "the home button clicks";
  for (auto it = home; it != sounds.end(); ++it) {
    for (const char* intro : kIntroSounds) EXPECT_NE(it->sound, intro) << "at " << it->time;
  }
  // The search begins at the click, so menu music heard before it would not count.
  EXPECT_NE(std::find_if(home, sounds.end(), [](const Heard& h) { return h.sound == "MainMenu"; }),
            sounds.end())
      << "the menu music starts";
  Forget(run);
}

TEST(LevelScripts, TheCatLevelPlaysFromTheIntroToTheWinScreen) {
  ScriptRun run =
      PlayScript("animals_cat_whole_level.script", "--theme Animals --level 0 --size 1280x720", "cat");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* shot : {"level_connect_the_dots.png", "level_colouring.png", "level_jigsaw.png",
                           "level_quiz.png", "level_win_screen.png"}) {
    EXPECT_TRUE(fs::exists(run.record / shot)) << shot;
  }
  std::vector<std::string> played = Played(Sounds(run.record));
  EXPECT_EQ(std::count(played.begin(), played.end(), "ClearGame"), 4)
      << "each of the four minigames was finished";
  // Checked first because the size is unsigned: with fewer than two sounds, size() - 2 would wrap
  // round to a huge index.
  ASSERT_GE(played.size(), 2u);
  EXPECT_EQ(played[played.size() - 2], "Camera") << "the win screen's photo comes last";
  EXPECT_EQ(played.back(), "A cat!") << "and the cat on it is named";
  Forget(run);
}

/// Every voice of the content (its name) and how long it speaks, from its WAV file's header.
std::map<std::string, double> VoiceLengths() {
  const fs::path content = fs::path(PIMBO_BINARY_DIR) / "content";
  std::ifstream list(content / "Sounds/sounds.json");
  std::map<std::string, double> lengths;
  for (const nlohmann::json& entry : nlohmann::json::parse(list)) {
    if (!entry.value("voice", false)) continue;
    std::ifstream wav(content / entry["clip"].get<std::string>(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(wav)), {});
    // Reads four bytes with the lowest first, as WAV files store numbers, by going from the last
    // byte to the first: 44 AC 00 00 gives 0xAC44, which is 44100. The cast keeps a byte of 0x80
    // or more from turning negative.
    auto word = [&bytes](size_t at) {
      uint32_t v = 0;
      for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
      return v;
    };
    const size_t fmt = bytes.find("fmt "), data = bytes.find("data");
    // A clip without both chunks gets no length and so is not in the map; the test below then does
    // not count it as a voice.
    if (fmt == std::string::npos || data == std::string::npos) continue;
    // The size of the sound data follows the four letters of its chunk. The bytes per second stand
    // 16 bytes after the start of the format chunk: 4 for its name, 4 for its size, 2 for the
    // format, 2 for the channels and 4 for the sample rate. So 176400 bytes at 88200 a second last
    // 2 seconds.
    lengths[entry["name"].get<std::string>()] = static_cast<double>(word(data + 4)) / word(fmt + 16);
  }
  return lengths;
}

class LevelAtWindowSize : public ::testing::TestWithParam<const char*> {};

// A whole level in a small and in a portrait window, with its spoken prompts at their moments
// and never two voices at once.
TEST_P(LevelAtWindowSize, TheCatLevelPlaysThroughWithItsPromptsSpoken) {
  const std::string size = GetParam();
  // The size picks the script as well as the window, since taps have to suit the shape they are
  // made in.
  ScriptRun run = PlayScript("animals_cat_whole_level_" + size + ".script",
                             "--theme Animals --level 0 --size " + size, "cat_" + size);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* shot : {"level_intro.png", "level_connect_the_dots.png", "level_colouring.png",
                           "level_jigsaw.png", "level_quiz.png", "level_win_screen.png"}) {
    EXPECT_TRUE(fs::exists(run.record / shot)) << shot;
  }
  const std::map<std::string, double> voices = VoiceLengths();
  std::vector<Heard> spoken;
  for (const Heard& h : Sounds(run.record)) {
    // The map decides what counts as speech, so music and effects may sound over a voice without
    // failing the test.
    if (h.event == "play" && voices.contains(h.sound)) spoken.push_back(h);
  }
  std::vector<std::string> words;
  for (const Heard& h : spoken) words.push_back(h.sound);
  EXPECT_EQ(words, (std::vector<std::string>{"Hooray", "A cat!", "Which food do they love?",
                                             "Which food do they love?", "Hooray", "A cat!"}))
      << "the card's cat, the question and its repeat from the ribbon, the gift's cheer, the photo's cat";
  for (size_t i = 1; i < spoken.size(); ++i) {
    // A voice may start at most one frame, a sixtieth of a second, before the last one ends. If
    // one of 1.2 seconds starts at 10.0, the next may not start before about 11.183. The lookup
    // always finds a length, as only names in the map were collected.
    EXPECT_GE(spoken[i].time, spoken[i - 1].time + voices.at(spoken[i - 1].sound) - 1.0 / 60)
        << spoken[i].sound << " began while " << spoken[i - 1].sound << " was speaking";
  }
  std::vector<std::string> played = Played(Sounds(run.record));
  EXPECT_EQ(std::count(played.begin(), played.end(), "ClearGame"), 4)
      << "each of the four minigames was finished";
  Forget(run);
}

// A size added here needs a script of its own whose name ends in that size.
INSTANTIATE_TEST_SUITE_P(Windows, LevelAtWindowSize, ::testing::Values("800x600", "720x1280"));

}  // namespace
