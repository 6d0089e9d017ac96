/*
 * Reads a creatives folder into memory, checking the list file and the files it names, and then
 * answers lookups and builds the ad list from that copy. Load stops at the first problem, so a
 * catalogue it returns has passed all its checks. Ads stay in list order and creatives are keyed
 * by file name; AdList turns those names and the ids into URLs.
 */
#include "tools/ad_server/ad_catalogue.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace ad_server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Judges by the extension alone, with case: "a.PNG" has no type. An absent result means that the
// file may not serve as this kind.
std::optional<std::string> ContentTypeOf(const std::string& kind, const fs::path& file) {
  std::string ext = file.extension().string();
  if (kind == "video") return ext == ".mp4" ? std::optional<std::string>("video/mp4") : std::nullopt;
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return std::nullopt;
}

// Compares as 64 bits before Load narrows to int32_t, so 2147483648 is refused instead of
// wrapping. A null, as a missing key gives, is no integer and fails too.
bool IsInt32(const json& value) {
  return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
         value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
}

// A plain file name of the folder: the list may not reach outside it.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

std::optional<AdCatalogue> AdCatalogue::Load(const fs::path& folder, std::string* error) {
  const fs::path listFile = folder / kListFile;
  std::optional<std::string> text = ReadFile(listFile);
  if (!text) {
    *error = listFile.string() + ": cannot be read";
    return std::nullopt;
  }
  json list = json::parse(*text, nullptr, false);
  if (list.is_discarded() || !list.is_object()) {
    *error = listFile.string() + ": not a JSON object";
    return std::nullopt;
  }
  // value() needs the object checked for above and gives null for a missing key, so missing and
  // wrongly typed fields fail alike.
  if (!IsInt32(list.value("ad_count", json())) || !list.value("ads", json()).is_array()) {
    *error = listFile.string() + ": needs \"ad_count\" (an integer) and \"ads\" (an array)";
    return std::nullopt;
  }
  AdCatalogue catalogue;
  catalogue.adCount = list["ad_count"].get<int32_t>();
  std::set<int32_t> ids;
  for (size_t k = 0; k < list["ads"].size(); ++k) {
    const json& ad = list["ads"][k];
    // Writes the reason and returns nullopt, so "return fail(...)" both reports and leaves Load.
    // Ads are numbered from 0.
    auto fail = [&](const std::string& what) {
      *error = listFile.string() + ": ad " + std::to_string(k) + ": " + what;
      return std::nullopt;
    };
    if (!ad.is_object()) return fail("not an object");
    for (const char* key : {"id", "ad_game_store_id"}) {
      if (!IsInt32(ad.value(key, json())))
        return fail(std::string("\"") + key + "\" must be a 32-bit integer");
    }
    for (const char* key : {"title", "short", "website", "install_url", "icon", "banner", "video"}) {
      if (!ad.value(key, json()).is_string()) return fail(std::string("\"") + key + "\" must be a string");
    }
    // These conversions throw on a wrong JSON type, so the checks above must cover each key read
    // here. The values follow the field order of AdEntry.
    AdEntry entry{ad["id"],    ad["ad_game_store_id"], ad["title"],
                  ad["short"], ad["website"],          ad["install_url"],
                  ad["icon"],  ad["banner"],           ad["video"]};
    // FindAd returns the first match and a link carries nothing but the id, so a second ad with
    // the same id could not be reached.
    if (!ids.insert(entry.id).second) return fail("id " + std::to_string(entry.id) + " is used twice");
    if (entry.title.empty() || entry.installUrl.empty())
      return fail("\"title\" and \"install_url\" may not be empty");
    for (const auto& [kind, file] : {std::pair<std::string, std::string>{"icon", entry.iconFile},
                                     {"banner", entry.bannerFile},
                                     {"video", entry.videoFile}}) {
      // Tested before the file is touched, since an absolute path or ".." joined to the folder
      // would lead out of it.
      if (!IsPlainName(file)) return fail(kind + " \"" + file + "\" must be a file name of the folder");
      std::optional<std::string> type = ContentTypeOf(kind, file);
      if (!type)
        return fail(kind + " \"" + file + "\" must be " + (kind == "video" ? ".mp4" : ".png or .jpg"));
      // A file shared by several ads is read once and keeps the ad id, kind and type of its first
      // use.
      if (catalogue.creatives.contains(file)) continue;
      std::optional<std::string> bytes =
          fs::is_regular_file(folder / file) ? ReadFile(folder / file) : std::nullopt;
      if (!bytes) return fail(kind + " " + (folder / file).string() + " cannot be read");
      catalogue.creatives[file] = {std::move(*bytes), *type, entry.id, kind};
    }
    catalogue.ads.push_back(std::move(entry));
  }
  return catalogue;
}

nlohmann::ordered_json AdCatalogue::AdList(const std::string& baseUrl, bool withoutAds) const {
  nlohmann::ordered_json data = nlohmann::ordered_json::array();
  for (const AdEntry& ad : withoutAds ? std::vector<AdEntry>() : ads) {
    // The install_url sent out is the /go/ link, not the entry's own installUrl: ad 7 gives
    // baseUrl + "/go/7".
    data.push_back({{"id", ad.id},
                    {"ad_game_store_id", ad.adGameStoreId},
                    {"icon", baseUrl + CreativePath(ad.iconFile)},
                    {"title", ad.title},
                    {"short", ad.shortText},
                    {"video_url", baseUrl + CreativePath(ad.videoFile)},
                    {"website", ad.website},
                    {"banner", baseUrl + CreativePath(ad.bannerFile)},
                    {"install_url", baseUrl + LinkPath(ad.id)}});
  }
  // ad_count is the number from the list file, not the count of ads sent, so it stays the same
  // when withoutAds leaves data empty.
  return {{"code", 200}, {"message", "ok"}, {"ad_count", adCount}, {"data", data}};
}

// The pointer leads into the catalogue's own map, so it must not outlive the catalogue; null means
// that no ad names the file.
const Creative* AdCatalogue::FindCreative(const std::string& file) const {
  auto found = creatives.find(file);
  return found == creatives.end() ? nullptr : &found->second;
}

const AdEntry* AdCatalogue::FindAd(int32_t id) const {
  for (const AdEntry& ad : ads) {
    if (ad.id == id) return &ad;
  }
  return nullptr;
}

}  // namespace ad_server
