/*
 * Builds the about text of the parents' area: the version, the data folder with its files, and the
 * licences. KeptFiles takes the file names from the classes that own them where they offer a
 * constant, so the list follows a rename there. Text joins everything into one string with colour
 * tags, and KeptFile::Matches tells whether a real file name belongs to an entry.
 */
#include "game/parents/about_pimbo.h"

#include <memory>

#include "game/ads/const_value.h"
#include "game/common/load_source.h"
#include "game/stickers/local_data_manager.h"
#include "platform/engine/device/device.h"
#include "platform/services/analytics_client.h"
#include "platform/services/push_messaging_client.h"

namespace {

// Text prints what on one line and licence in the paler detail colour on the next, so each entry
// takes two lines.
struct Licence {
  const char* what;
  const char* licence;
};

// Each part and its licence on a line of its own, short enough for the parents' narrow column.
constexpr Licence kLicences[] = {
    {"SDL2 (with image, ttf and mixer)", "zlib licence"},
    {"FFmpeg libraries", "LGPL 2.1+; Debian's build: GPL 2+"},
    {"SQLite", "public domain"},
    {"libcurl", "curl licence (MIT style)"},
    {"OpenSSL", "Apache licence 2.0"},
    {"nlohmann-json", "MIT licence"},
    {"CLI11", "BSD 3-clause licence"},
    {"DejaVu fonts", "Bitstream Vera licence"},
    {"cpp-httplib (the ad server tool)", "MIT licence"},
    {"librsvg, cairo (the content build)", "LGPL 2.1+"},
};

}  // namespace

std::string AboutPimbo::Version() {
  return PIMBO_VERSION;
}

std::vector<AboutPimbo::KeptFile> AboutPimbo::KeptFiles() {
  // The boards file is named by the settings asset; if that does not load, the default name is
  // listed instead. The extension is added in both cases.
  std::unique_ptr<LocalDataManager> settings =
      JVT::Common::LoadSource::LoadObject<LocalDataManager>(LocalDataManager::AssetName);
  const std::string boards =
      (settings ? settings->dataFileName : std::string(LocalDataManager::kDefaultDataFileName)) +
      std::string(LocalDataManager::kFileExtension);
  // Shifting right by 20 divides by 1048576 and drops the remainder, so 5242880 bytes would read
  // as 5 MiB.
  const std::string limit =
      std::to_string(services::AnalyticsClient::kDefaultMaxEventsFileBytes >> 20) + " MiB";
  using JVT::Ads::ConstValue;
  // The last entry turns the path of video 0 into a pattern by swapping its first '0' for '*', as
  // in temp_video_*.mp4. The path must therefore hold no earlier zero, and one with no zero at all
  // would make replace throw.
  return {
      {"prefs.sqlite", "progress, ad counters, settings"},
      {boards, "stickers placed on the boards"},
      {std::string(services::AnalyticsClient::kEventsFileName), "play statistics, at most " + limit},
      {std::string(services::AnalyticsClient::kOlderEventsFileName), "the older play statistics, as much"},
      {std::string(services::AnalyticsClient::kUserPropertiesFileName), "what the statistics go with"},
      {std::string(services::PushMessagingClient::kTokenFileName), "token sent to the ad server"},
      {std::string(engine::Device::kStoredIdFileName), "a random id, where there is no machine id"},
      {std::string(ConstValue::DefaultIconPath), "house ad icon, downloaded"},
      {std::string(ConstValue::DefaultBannerPath), "house ad banner, downloaded"},
      {std::string(ConstValue::DefaultVideoClipPath), "house ad video, downloaded"},
      {ConstValue::GetVideoClipShortPath(0).replace(ConstValue::GetVideoClipShortPath(0).find('0'), 1, "*"),
       "more house ad videos"},
  };
}

// A name without '*' must match exactly. Otherwise the text before and after the star must frame
// at least one digit and nothing else.
bool AboutPimbo::KeptFile::Matches(std::string_view fileName) const {
  size_t star = name.find('*');
  if (star == std::string::npos) return fileName == name;
  std::string_view head = std::string_view(name).substr(0, star);
  std::string_view tail = std::string_view(name).substr(star + 1);
  // Using <= makes the star stand for at least one character and keeps head and tail from
  // overlapping, which the length computed below depends on. For temp_video_*.mp4 they take 11 and
  // 4 characters, so temp_video_12.mp4 with 17 leaves "12", while temp_video_.mp4 with 15 is
  // refused.
  if (fileName.size() <= head.size() + tail.size() || !fileName.starts_with(head) ||
      !fileName.ends_with(tail))
    return false;
  std::string_view number = fileName.substr(head.size(), fileName.size() - head.size() - tail.size());
  return number.find_first_not_of("0123456789") == std::string_view::npos;
}

// ParentsPanel::ShowAbout sizes the text box by counting the newlines in this string, so each fact
// needs to end its own line.
std::string AboutPimbo::Text(const std::filesystem::path& dataFolder) {
  auto heading = [](const std::string& words) { return "<color=#5440a8>" + words + "</color>\n"; };
  auto detail = [](const std::string& words) { return "<color=#8a7fa8>" + words + "</color>\n"; };
  std::string text = heading("Pimbo " + Version()) + "\n";
  text += heading("Where Pimbo keeps its data") + dataFolder.string() + "\n";
  for (const KeptFile& file : KeptFiles()) text += file.name + "\n" + detail(file.purpose);
  text += "\n" + heading("Built on");
  for (const Licence& licence : kLicences) text += std::string(licence.what) + "\n" + detail(licence.licence);
  text += "\nThe full licence texts are in\n/usr/share/doc/PACKAGE/copyright.";
  return text;
}
