/*
 * Runs the house-ad builder over the real content tree, with its description files and a silent
 * sound track placed in a temporary folder, and checks what it produces. The fixture prepares that
 * folder and gathers the error log lines; a test may edit the copied ad list before it calls
 * Build. One test reads the produced list back and opens the images and videos it names, the other
 * puts bad names into the list and looks for them in the gathered errors.
 */
#include "tools/content_build/house_ads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/core/log.h"
#include "tests/support/temp_folder.h"
#include "tools/content_build/image.h"

namespace content_build {
namespace {

namespace fs = std::filesystem;

// A second of mono silence, standing in for the built music.
void WriteSilence(const fs::path& file) {
  // One channel of 16-bit samples at 44100 a second makes 44100 * 2 = 88200 bytes.
  const uint32_t rate = 44100, bytes = rate * 2;
  std::ofstream out(file, std::ios::binary);
  // The integers go out as they lie in memory, which gives WAV's little-endian order only on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size counts what follows this field: 36 bytes of headers and the samples, 88236 in
  // all.
  u32(36 + bytes);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(bytes);
  out << std::string(bytes, '\0');
}

// The streams ffprobe finds in a video, "h264 1280x720,aac".
std::string Streams(const fs::path& video) {
  std::string command =
      "ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 '" + video.string() + "'";
  std::string text;
  // Without ffprobe the shell prints nothing to stdout, so the text stays empty and the comparison
  // in the test fails.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

class HouseAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder.path / "sounds");
    WriteSilence(folder.path / "sounds/main_menu.wav");
    fs::copy_file(fs::path(PIMBO_SOURCE_DIR) / "tools/content_build/animations.json",
                  folder.path / "animations.json");
    fs::copy_file(fs::path(PIMBO_SOURCE_DIR) / "tools/content_build/house_ads.json",
                  folder.path / "house_ads.json");
    // The sink captures this, so TearDown has to remove it before the fixture and its errors
    // string are gone.
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors += std::string(line) + "\n";
    });
  }
  void TearDown() override { engine::Log::RemoveSink(sink); }

  int Build() {
    return HouseAds({.source = fs::path(PIMBO_SOURCE_DIR) / "content",
                     .data = folder.path,
                     .sounds = folder.path / "sounds",
                     .out = folder.path / "creatives",
                     .threads = 2})
        .Run();
  }

  engine::TempFolder folder;
  std::string errors;
  engine::Log::SinkId sink = 0;
};

TEST_F(HouseAdsTest, MakesEveryThemesCreativesAndTheListThatNamesThem) {
  ASSERT_EQ(Build(), 0) << errors;
  const fs::path out = folder.path / "creatives";
  std::ifstream in(out / "ads.json");
  // With exceptions off, a missing or broken list parses to a discarded value, which the is_object
  // check turns into an ordinary test failure.
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(list.is_object());
  EXPECT_TRUE(list["ad_count"].is_number_integer());
  ASSERT_EQ(list["ads"].size(), 2u);
  for (const nlohmann::json& ad : list["ads"]) {
    for (const char* key : {"id", "ad_game_store_id", "title", "short", "website", "install_url"})
      EXPECT_TRUE(ad.contains(key)) << key;
    std::optional<Image> icon = Image::Load((out / ad.value("icon", "")).string());
    std::optional<Image> banner = Image::Load((out / ad.value("banner", "")).string());
    ASSERT_TRUE(icon && banner) << ad.dump();
    EXPECT_EQ(icon->Width(), 512);
    EXPECT_EQ(icon->Height(), 512);
    EXPECT_EQ(banner->Width(), 1280);
    EXPECT_EQ(banner->Height(), 720);
    EXPECT_EQ(Streams(out / ad.value("video", "")), "h264,1280,720\naac\n") << ad.value("video", "");
  }
  EXPECT_EQ(list["ads"][0]["icon"], "animals_icon.png");
  EXPECT_EQ(list["ads"][1]["video"], "ocean_video.mp4");
}

TEST_F(HouseAdsTest, AnAdOfAnUnknownThemeOrPoseFailsNamingIt) {
  std::ifstream in(folder.path / "house_ads.json");
  nlohmann::ordered_json list = nlohmann::ordered_json::parse(in);
  // The two ads get one fault each and a single Build must report both, so the builder may not
  // stop at the first bad ad.
  list["ads"][0]["theme"] = "space";
  list["ads"][1]["pose"] = "PimboSleep";
  std::ofstream(folder.path / "house_ads.json") << list.dump();
  EXPECT_NE(Build(), 0);
  EXPECT_NE(errors.find("space"), std::string::npos) << errors;
  EXPECT_NE(errors.find("PimboSleep"), std::string::npos) << errors;
}

}  // namespace
}  // namespace content_build
