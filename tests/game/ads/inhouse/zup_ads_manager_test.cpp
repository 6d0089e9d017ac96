/*
 * Takes the in-house manager and its networking through whole runs: a first one online, later ones
 * offline, one on the shipped settings and one for each listed server fault. A test prepares the
 * data folder, prefs, settings and server first, because Inventory() makes the manager from them,
 * and then steps lockstep frames until a condition holds or a fixed time is up. Results are read
 * from the manager's state, the stored files, the log and the server's database. The networking
 * record and the config are static, so the fixture resets them around each test.
 */
#include "game/ads/inhouse/zup_ads_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "game/ads/const_value.h"
#include "game/ads/inhouse/interstitials_ads_format.h"
#include "game/common/file_lib.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/ui/text.h"
#include "platform/services/reachability.h"
#include "tests/game/ads/inhouse/in_house_fixture.h"

namespace JVT::Ads {
namespace {

namespace fs = std::filesystem;
using Common::FileLib;
using ::testing::ElementsAre;

// False both for a file that cannot be read and for bytes that are no picture; the bytes are
// touched only after a good read.
bool Decodes(const fs::path& file) {
  engine::DurableRead read = engine::DurableFile::Read(file, FileLib::kMaxFileBytes);
  return read && FileLib::ConvertBytesToSprite(*read.bytes) != nullptr;
}

// Binary mode keeps the bytes as they are for comparing videos. A file that cannot be opened gives
// an empty string, not a failure.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// No file of the data folder is a write's leftover.
void ExpectNothingHalfWritten(const fs::path& folder) {
  // Looks only at the folder's own entries, not inside subfolders.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
    EXPECT_EQ(name.find(".part"), std::string::npos) << name;
  }
}

class ZupAdsManagerTest : public InHouseTest {};

TEST_F(ZupAdsManagerTest, AFirstRunOnlineDownloadsEveryAdAndStoresTheFirstCompleteOneAsTheDefault) {
  StartServer();
  ZupAdsManager* inventory = Inventory();
  int updates = 0;
  engine::Subscription heard = inventory->UpdateAdsAssets.Subscribe([&] { ++updates; });
  ASSERT_TRUE(StepUntil(
      [&] {
        // There is no list until the server's reply has been read. An empty list would satisfy
        // all_of at once, so the checks on its content below are needed as well.
        const auto* list = inventory->ListAdAssets();
        return list && std::all_of(list->begin(), list->end(), [](const auto& ad) { return ad->Able(); });
      },
      10))
      << LoggedText();
  Step();  // the default's files are written beside the frames and named in the next one

  // Listeners hear of the new assets once, not once for each ad.
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(inventory->HasAdsFromServer());
  ASSERT_NE(inventory->AdsStats(), nullptr);
  EXPECT_EQ(inventory->AdsStats()->ad_count, 10);
  const AdAsset& first = *inventory->ListAdAssets()->front();
  EXPECT_EQ(first.NameGame(), "Pimbo Animals");
  EXPECT_EQ(first.Banner()->PixelSize(), (engine::Vec2{1280, 720}));
  // The whole map is compared, so any further command would fail the test: nothing was shown or
  // clicked, hence no tracking.
  EXPECT_THAT(Received(), (std::map<std::string, int>{{"ad-get", 1}, {"token", 1}}));

  // The first ad complete is the one stored, whichever it is.
  const std::string stored = engine::Prefs::GetString(ConstValue::DefaultTitleKey);
  EXPECT_TRUE(stored == "Pimbo Animals" || stored == "Pimbo Ocean") << stored;
  EXPECT_TRUE(Decodes(data / "default_icon.png"));
  EXPECT_TRUE(Decodes(data / "default_banner.png"));
  // The stored title decides which video must match byte for byte, so a default mixed from two ads
  // would be caught.
  const std::string theme = stored == "Pimbo Animals" ? "animals" : "ocean";
  EXPECT_EQ(Bytes(data / "default_video.mp4"), Bytes(fs::path(kCreatives) / (theme + "_video.mp4")));
  ExpectNothingHalfWritten(data);

  const DataPost& record = *ZupAdsNetworking::Record();
  EXPECT_EQ(record.country_code, "GB");
  EXPECT_EQ(record.region_code, "ENG");
  EXPECT_EQ(record.device_type, "Desktop");
  EXPECT_FALSE(record.fb_token.empty());
  const std::string logged = LoggedText();
  for (const std::string& secret : {std::string(kToken), record.fb_token, record.device_id})
    EXPECT_EQ(logged.find(secret), std::string::npos) << "a log line holds " << secret;
}

TEST_F(ZupAdsManagerTest, ALaterRunOfflineShowsTheStoredDefaultCreativeAndAsksTheServerOnTheWay) {
  fs::copy_file(fs::path(kCreatives) / "ocean_icon.png", data / "default_icon.png");
  fs::copy_file(fs::path(kCreatives) / "ocean_banner.png", data / "default_banner.png");
  fs::copy_file(fs::path(kCreatives) / "ocean_video.mp4", data / "default_video.mp4");
  engine::Prefs::SetString(ConstValue::DefaultTitleKey, "Pimbo Ocean");
  engine::Prefs::SetString(ConstValue::DefaultUrlGameKey, "https://store.example.invalid/ocean");
  StartServer();
  // The server is up, but both switches say offline, so what is shown can come only from the data
  // folder and the prefs.
  services::Reachability::SetOverride(false);
  engine::WebRequests::SetOffline(true);

  ZupAdsManager* inventory = Inventory();
  // No frame has been stepped since the manager was made: the stored creative must be ready as
  // soon as Inventory() returns.
  ASSERT_TRUE(inventory->IsDefaultAssetsAble()) << LoggedText();
  EXPECT_TRUE(inventory->HasAds());
  EXPECT_FALSE(inventory->HasAdsFromServer());
  bool finished = false;
  EXPECT_TRUE(inventory->ShowInterstitial([&](bool shown) { finished = shown; }));
  EXPECT_EQ(inventory->InterAds()->nameText->text, "Pimbo Ocean");
  // A condition that never holds simply lets the time pass, here 60 frames.
  StepUntil([] { return false; }, 1);
  EXPECT_TRUE(log.Has(engine::LogLevel::Debug, "Updating user data fail: "));
  // Nobody has closed the ad, so its callback has not reported a show.
  EXPECT_FALSE(finished);
}

TEST_F(ZupAdsManagerTest, APartOfTheDefaultCreativeThatIsMissingOrBrokenMeansNoDefault) {
  fs::copy_file(fs::path(kCreatives) / "ocean_icon.png", data / "default_icon.png");
  // Half a picture, as a crash in the middle of an older, unsafe write would have left it.
  const std::string banner = Bytes(fs::path(kCreatives) / "ocean_banner.png");
  // The first half still begins like a real picture, so the damage shows only when it is decoded.
  folder.Write("data/default_banner.png", banner.substr(0, banner.size() / 2));
  fs::copy_file(fs::path(kCreatives) / "ocean_video.mp4", data / "default_video.mp4");
  // The address pref is left unset on purpose, as the second missing part. The checks below expect
  // both to be logged, the broken banner as an error and the absent address at debug level.
  engine::Prefs::SetString(ConstValue::DefaultTitleKey, "Pimbo Ocean");
  StartServer();
  services::Reachability::SetOverride(false);
  engine::WebRequests::SetOffline(true);

  ZupAdsManager* inventory = Inventory();
  EXPECT_FALSE(inventory->IsDefaultAssetsAble());
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Load default asset fail: Banner"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Debug, "Load default asset fail: Url install"));
  EXPECT_FALSE(fs::exists(data / "default_banner.png")) << "the broken picture is moved aside";
  EXPECT_TRUE(fs::exists(data / "default_banner.png.unreadable-1"));
  EXPECT_FALSE(inventory->ShowInterstitial(nullptr));
}

// StartServer is not called, so no test config replaces the shipped one, whose isBlockAds is true.
TEST_F(ZupAdsManagerTest, TheShippedSettingsKeepTheNetworkOffAndSendNothing) {
  ZupAdsManager* inventory = Inventory();
  ASSERT_NE(ZupAdsManager::Config(), nullptr);
  EXPECT_TRUE(ZupAdsManager::Config()->isBlockAds);
  bool closed = false, rewarded = false;
  // With ads blocked the show is refused, yet the reward callback runs before the call returns, so
  // the player does not lose the reward. The closed callback stays silent because no screen was
  // opened.
  EXPECT_FALSE(inventory->ShowRewardVideo([&] { rewarded = true; }, [&] { closed = true; }));
  EXPECT_TRUE(rewarded);
  EXPECT_FALSE(closed);
  StepUntil([] { return false; }, 1);
  EXPECT_EQ(engine::WebRequests::InFlightCount(), 0u);
  EXPECT_FALSE(ZupAdsNetworking::IsDataPostable());
}

// Adds nothing of its own; Init needs a component to be given as its host.
struct RoutineHost : engine::Component {};

// Commands posted too early have to wait for the token request and then go out in the order they
// were given.
TEST_F(ZupAdsManagerTest, CommandsGivenBeforeTheRecordExistsAreAllSentInOrder) {
  StartServer();
  auto* host = engine::World::CreateObject("host")->AddComponent<RoutineHost>();
  // No frame is stepped between Init and the three posts, so none of them can find the token
  // answered.
  ZupAdsNetworking::Init(host, true, nullptr);
  ZupAdsNetworking::PostData("ad-impression", nullptr);
  ZupAdsNetworking::PostData("ad-count", nullptr);
  std::vector<std::string> answers;
  ZupAdsNetworking::PostData("ad-click",
                             [&](bool ok, const std::string&) { answers.push_back(ok ? "ok" : "failed"); });
  ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }, 5));
  EXPECT_THAT(answers, ElementsAre("ok"));
  std::vector<std::string> sent;
  // The order is taken from the log, as Received() groups by command and loses it. "[Request-" is
  // 9 characters long, so a line with "[Request-ad-count]" leaves text starting with "ad-count]".
  for (const auto& line : log.lines) {
    if (line.text.find("[Request-") != std::string::npos)
      sent.push_back(line.text.substr(line.text.find("[Request-") + 9));
  }
  EXPECT_THAT(sent, ElementsAre(::testing::StartsWith("token]"), ::testing::StartsWith("ad-impression]"),
                                ::testing::StartsWith("ad-count]"), ::testing::StartsWith("ad-click]")));
  EXPECT_THAT(Received(), (std::map<std::string, int>{
                              {"ad-click", 1}, {"ad-count", 1}, {"ad-impression", 1}, {"token", 1}}));
}

/// What a run meets under one fault of the server.
struct FaultCase {
  // Becomes the end of the test's name, where googletest takes only letters, digits and
  // underscores; so not_json here and not-json in the arguments.
  const char* name;
  std::vector<std::string> arguments;
  bool listArrives;
  int ableAds;  // complete ads after the run
  // Text looked for in both the error and the debug lines, as faults are logged at either level.
  const char* logged;
};

class ZupAdsManagerFaultTest : public InHouseTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ZupAdsManagerFaultTest, EveryFaultOfTheServerEndsCleanly) {
  const FaultCase& fault = GetParam();
  // With a total of one second, the stall case's 3 s wait is sure to outlast a request. This comes
  // before Inventory(), so the short limits hold from the first request.
  WebSettings({{"totalTimeoutSeconds", 1}, {"connectTimeoutSeconds", 1}});
  StartServer(fault.arguments);
  ZupAdsManager* inventory = Inventory();
  // A fixed time, since many cases have no success to wait for. It takes in the attempts at 0, 2,
  // 5, 10 and 20 s.
  StepUntil([] { return false; }, 25);

  EXPECT_EQ(inventory->IsInforAdsAble(), fault.listArrives) << LoggedText();
  int able = 0;
  // Without a list the count stays 0, which is what the cases whose list never arrives expect.
  if (const auto* list = inventory->ListAdAssets()) {
    for (const auto& ad : *list) able += ad->Able() ? 1 : 0;
  }
  EXPECT_EQ(able, fault.ableAds) << LoggedText();
  // One complete ad is enough: icon_404 leaves 1 of 2 and the network still has ads.
  EXPECT_EQ(inventory->HasAdsFromServer(), fault.ableAds > 0);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, fault.logged) ||
              log.Has(engine::LogLevel::Debug, fault.logged))
      << "wanted a line with \"" << fault.logged << "\" in\n"
      << LoggedText();
  // The data folder starts empty, so a default exists exactly when some ad became complete.
  EXPECT_EQ(fs::exists(data / "default_icon.png"), fault.ableAds > 0);
  ExpectNothingHalfWritten(data);
  if (fault.ableAds == 0) {
    EXPECT_FALSE(inventory->ShowInterstitial(nullptr));
  }
}

// Pictures are decoded before an ad counts as complete but videos are not, so a cut PNG leaves 0
// able ads and a cut MP4 leaves both. A code sent as a string still succeeds, and a failed
// geolocation does not hold the ads back.
INSTANTIATE_TEST_SUITE_P(
    Faults, ZupAdsManagerFaultTest,
    ::testing::Values(
        FaultCase{"not_json", {"--fault", "not-json"}, false, 0, "the reply is not JSON"},
        FaultCase{"code_string", {"--fault", "code-string"}, true, 2, "Request ads assets success"},
        FaultCase{"code_401", {"--fault", "code-401"}, false, 0, "Updating user data fail: "},
        FaultCase{"http_500", {"--fault", "http-500"}, false, 0, "answered 500"},
        FaultCase{"stall", {"--fault", "stall", "--stall-seconds", "3"}, false, 0, "Request-token failed"},
        FaultCase{"huge_body", {"--fault", "huge-body", "--huge-mib", "2"}, false, 0, "Request-token failed"},
        FaultCase{"truncated_png", {"--fault", "truncated-png"}, true, 0, "the picture does not decode"},
        FaultCase{"truncated_mp4", {"--fault", "truncated-mp4"}, true, 2, "Request ads assets success"},
        FaultCase{"zero_ads", {"--fault", "zero-ads"}, true, 0, "Requested ads infor"},
        FaultCase{"icon_404", {"--fault", "icon-404"}, true, 1, "Download fail: icon"},
        FaultCase{"geolocation_500", {"--fault", "http-500", "--fault-on", "geo"}, true, 2, "Get ip: Fail"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

// The fault strikes only the first ad's icon, so the second ad shows whether one failing download
// holds up another.
TEST_F(ZupAdsManagerTest, AnAdWhosePartKeepsFailingIsRetriedOnTheBackOffScheduleAndTheOthersAreUnaffected) {
  StartServer({"--fault", "icon-404"});
  ZupAdsManager* inventory = Inventory();
  StepUntil([] { return false; }, 40);
  const auto& list = *inventory->ListAdAssets();
  EXPECT_FALSE(list[0]->Able());
  EXPECT_TRUE(list[1]->Able());
  // The first ad in the list is passed over while incomplete, and the stored default is the second
  // one's too: its video equals temp_video_1.mp4, the download at index 1.
  EXPECT_EQ(inventory->GetAdAsset(), list[1].get());
  EXPECT_EQ(Bytes(data / "default_video.mp4"), Bytes(data / "temp_video_1.mp4"));
  // Attempts after 0, 2, 5, 10 and 20 s: five in the first 40 s, the next one due at 97 s.
  EXPECT_EQ(log.Count("<color=red>Ads log [zup_ads]:</color> Download fail: icon"), 5);
}

}  // namespace
}  // namespace JVT::Ads
