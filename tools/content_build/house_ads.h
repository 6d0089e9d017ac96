#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/content_build/image.h"
#include "tools/content_build/job_runner.h"
#include "tools/content_build/rig_animation.h"
#include "tools/content_build/svg_document.h"

namespace content_build {

struct HouseAdsOptions {
  std::filesystem::path source;  ///< the authored content/ folder
  std::filesystem::path data;    ///< folder of house_ads.json and animations.json
  std::filesystem::path sounds;  ///< the built sounds, for the videos' music
  std::filesystem::path out;     ///< the ad server's creatives folder
  std::filesystem::path sdkOut;  ///< the game's own ads SDK's creatives (content root's Ads/); empty: none
  std::string ffmpeg = "ffmpeg";
  int threads = 1;
};

/// The game's own ads for the in-house ad server: per theme an icon, a banner picture and a short
/// video of Pimbo in the theme's landscape, and the list file that names them. The same pictures
/// make the ads SDK's creatives: per theme the icon, the picture as a full-screen interstitial and
/// a longer trailer of the walk, with its music in the clip.
class HouseAds {
 public:
  static constexpr int kIconSize = 512;
  static constexpr int kBannerWidth = 1280, kBannerHeight = 720;
  static constexpr int kVideoWidth = 1280, kVideoHeight = 720;
  static constexpr double kVideoSeconds = 4;
  static constexpr double kTrailerSeconds = 12;
  static constexpr int kVideoFps = 25;

  explicit HouseAds(HouseAdsOptions options);
  /// The process exit status: 0 when every file was made.
  int Run();

 private:
  struct Ad {
    nlohmann::ordered_json entry;  ///< as authored
    std::string theme;             ///< folder under art/themes
    std::string pose;              ///< a pose of animations.json
    std::string friendLevel;       ///< a level drawing of the theme, beside Pimbo on the banner
  };

  bool Load();
  Job AdJob(const Ad& ad);
  Job ListJob();
  /// How long a video runs, and when the picture starts to fade in over the walk.
  struct VideoCut {
    double seconds;
    double pictureFrom;
  };

  bool MakeAd(const Ad& ad, std::vector<std::string>* written);
  bool MakeSdkAd(const Ad& ad, std::vector<std::string>* written);
  Job SdkAdJob(const Ad& ad);
  std::vector<std::filesystem::path> AdInputs(const Ad& ad) const;
  std::optional<Image> Icon(const Ad& ad, const SvgDocument& rig);
  std::optional<Image> Banner(const Ad& ad, const SvgDocument& rig);
  bool Video(const Ad& ad, const SvgDocument& rig, const Image& banner, const std::filesystem::path& output,
             VideoCut cut);
  std::optional<SvgDocument> ReadSvg(const std::filesystem::path& file) const;
  std::filesystem::path ThemeArt(const Ad& ad, const std::string& stem) const;

  HouseAdsOptions options;
  nlohmann::ordered_json list;
  std::vector<Ad> ads;
  std::map<std::string, RigClip> clips;  ///< the poses and the walk, by name
  std::filesystem::path rigFile;
  std::string dataHash;
};

}  // namespace content_build
