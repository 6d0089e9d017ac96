#pragma once

// A creatives folder for the reference ad server: `count` ads, each with its own copy of a
// built house ad's icon, banner and video, and the list that names them ("ads.json").
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

namespace test_support {

/// Ad `id` copies the files "<theme>_icon.png", "<theme>_banner.png" and "<theme>_video.mp4"
/// of `built`, with the theme `themeOf(id)`. False when a file cannot be copied.
inline bool WriteHouseAdCopies(const std::filesystem::path& built, const std::filesystem::path& folder,
                               int count, const std::function<std::string(int)>& themeOf) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  nlohmann::json ads = nlohmann::json::array();
  for (int id = 1; id <= count; ++id) {
    const std::string stem = "ad" + std::to_string(id);
    for (const char* part : {"icon.png", "banner.png", "video.mp4"}) {
      std::filesystem::copy_file(built / (themeOf(id) + "_" + part), folder / (stem + "_" + part), error);
      if (error) return false;
    }
    ads.push_back({{"id", id},
                   {"ad_game_store_id", 100 + id},
                   {"title", "Ad " + std::to_string(id)},
                   {"short", ""},
                   {"website", "https://pimbo.example.invalid"},
                   {"install_url", "https://store.example.invalid/ad" + std::to_string(id)},
                   {"icon", stem + "_icon.png"},
                   {"banner", stem + "_banner.png"},
                   {"video", stem + "_video.mp4"}});
  }
  std::ofstream(folder / "ads.json") << nlohmann::json{{"ad_count", count}, {"ads", ads}}.dump();
  return true;
}

}  // namespace test_support
