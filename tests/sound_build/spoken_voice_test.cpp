// The spoken prompts: espeak-ng's takes brought level with the other sounds.
#include "tools/sound_build/spoken_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/temp_folder.h"

namespace sound_build {
namespace {

// Root mean square, a measure of loudness over the whole line rather than at its peak. An empty
// buffer gives NaN, which fails the nearness check below.
float Rms(const AudioBuffer& buffer) {
  double sum = 0;
  for (float s : buffer.samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.samples.size())));
}

TEST(SpokenVoice, ALineIsSaidSlowlyAsLoudAsTheCheerAndNeverPastMinusThreeDecibels) {
  engine::TempFolder folder;
  const AudioBuffer line = SpokenVoice::Say(VoiceSettings{}, "Which one is bigger?", folder.path);
  // Same words and folder, so only the pace can make the two lengths differ.
  const AudioBuffer hurried =
      SpokenVoice::Say(VoiceSettings{.wordsPerMinute = 175}, "Which one is bigger?", folder.path);
  EXPECT_GT(line.Seconds(), hurried.Seconds()) << "slower than espeak-ng's own pace";
  EXPECT_GT(line.Seconds(), 0.8);
  EXPECT_LT(line.Seconds(), 3);
  EXPECT_NEAR(Rms(line), SpokenVoice::kLoudness, 0.01f);
  // A ceiling, unlike the loudness above, which must be met; the extra 0.001 dB allows for float
  // rounding.
  EXPECT_LE(20 * std::log10(line.Peak()), -3.0f + 1e-3f);
}

// Letters become lower case and each run of spaces and punctuation becomes one underscore, with
// none left at the end: "Hello,   world ... " ends as hello_world.
TEST(SpokenVoice, EachLineHasAFileOfItsOwnWords) {
  struct Case {
    const char* line;
    const char* file;
  } cases[] = {{"Which food do they love?", "voice_which_food_do_they_love.wav"},
               {"An octopus!", "voice_an_octopus.wav"},
               {"  Hello,   world ... ", "voice_hello_world.wav"}};
  for (const Case& c : cases) EXPECT_EQ(SpokenVoice::FileName(c.line), c.file) << c.line;
}

TEST(VoiceScript, AScriptWithoutWordsToSayIsRefused) {
  engine::TempFolder folder;
  // Lines alone are enough; the voice may be left out.
  EXPECT_TRUE(VoiceScript::Load(folder.Write("good.json", R"({"lines": ["A cat!"]})")));
  // One line without words, "?!", refuses the whole script even beside a good one.
  for (const char* broken : {R"({"voice": {"name": "en"}})", R"({"lines": "A cat!"})",
                             R"({"lines": ["A cat!", "?!"]})", R"({"voice": 3, "lines": []})", "not json"}) {
    EXPECT_FALSE(VoiceScript::Load(folder.Write("broken.json", broken))) << broken;
  }
  EXPECT_FALSE(VoiceScript::Load(folder.path / "absent.json"));
}

}  // namespace
}  // namespace sound_build
