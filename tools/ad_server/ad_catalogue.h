#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ad_server {

/// One creative file of the folder, held in memory.
struct Creative {
  std::string bytes;
  std::string contentType;
  int32_t adId = 0;  ///< the first ad that names the file
  std::string kind;  ///< "icon", "banner" or "video"
};

/// One house ad as the list file describes it; the file names are those of the creatives folder.
struct AdEntry {
  int32_t id = 0;
  int32_t adGameStoreId = 0;
  std::string title;
  std::string shortText;
  std::string website;
  std::string installUrl;
  std::string iconFile;
  std::string bannerFile;
  std::string videoFile;
};

/// The ads of a creatives folder: its list file "ads.json" and the files it names.
class AdCatalogue {
 public:
  static constexpr const char* kListFile = "ads.json";

  /// Reads and checks the folder; absent with the reason (naming the file and the ad) in *error.
  static std::optional<AdCatalogue> Load(const std::filesystem::path& folder, std::string* error);

  /// The reply to "ad-get": code, ad_count and the ads in list order, every URL absolute under `baseUrl`.
  nlohmann::ordered_json AdList(const std::string& baseUrl, bool withoutAds) const;
  const Creative* FindCreative(const std::string& file) const;
  const AdEntry* FindAd(int32_t id) const;
  const std::vector<AdEntry>& Ads() const { return ads; }

  /// Where the list points for a creative and for an ad's store link.
  static std::string CreativePath(const std::string& file) { return "/creatives/" + file; }
  static std::string LinkPath(int32_t id) { return "/go/" + std::to_string(id); }

 private:
  int32_t adCount = 0;
  std::vector<AdEntry> ads;
  std::map<std::string, Creative> creatives;
};

}  // namespace ad_server
