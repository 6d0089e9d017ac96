#pragma once

// The in-house network against the real ad_server on a loopback port, with the game's built
// house ads as its creatives and a test CA the web settings trust; headless lockstep frames.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/ads/ads_manager.h"
#include "game/ads/inhouse/zup_ads_manager.h"
#include "game/ads/inhouse/zup_ads_networking.h"
#include "game/analytics/firebase_message_manager.h"
#include "game/parents/parental_gate.h"
#include "game/scenes/ads/in_house_ad_layouts.h"
#include "game/scenes/parents/parents_layouts.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/web/web_requests.h"
#include "tests/game/ads/ads_fixture.h"
#include "tests/tools/ad_server/ad_server_fixture.h"

namespace JVT::Ads {

class InHouseTest : public AdsTest {
 protected:
  static constexpr const char* kToken = "in-house-test-token";
  static constexpr const char* kCreatives = PIMBO_BINARY_DIR "/ad_server_creatives";

  void SetUp() override {
    AdsTest::SetUp();
    std::optional<test_support::TestCertificates> made = test_support::MakeTestCertificates(folder.path);
    ASSERT_TRUE(made) << "openssl could not make the test certificates";
    certificates = *made;
    data = folder.path / "data";
    std::filesystem::create_directories(data);
    engine::Application::SetPersistentDataPath(data);
    engine::World::AddSystem(engine::FrameStage::AfterInput, [] { engine::WebRequests::BeginFrame(); });
    engine::WebRequests::SetLockstep(true);
    WebSettings({});
    InHouseAdLayouts::Register();
    Forget();
  }
  void TearDown() override {
    engine::WebRequests::Shutdown();
    engine::WebRequests::SetLockstep(false);
    engine::WebRequests::Configure({});
    engine::WebRequests::SetOffline(false);
    Forget();
    AdsTest::TearDown();
  }
  static void Forget() {
    ZupAdsNetworking::Reset();
    ZupAdsManager::UnloadConfig();
    FirebaseLib::FCM::FirebaseMessageManager::Unload();
  }

  /// Starts the server with extra arguments (a fault mode) and points the settings at it.
  void StartServer(const std::vector<std::string>& extra = {}, const nlohmann::json& configChanges = {},
                   const std::filesystem::path& creatives = kCreatives) {
    std::vector<std::string> arguments{"--port",      "0",
                                       "--cert",      certificates.certFile,
                                       "--key",       certificates.keyFile,
                                       "--token",     kToken,
                                       "--creatives", creatives.string(),
                                       "--db",        (folder.path / "received.db").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    ASSERT_TRUE(server.Start(arguments, folder.path / "server_errors.txt")) << "the ad server did not start";
    const std::string base = "https://127.0.0.1:" + std::to_string(server.port);
    nlohmann::json config{{"enableLog", true},    {"isBlockAds", false},
                          {"apiKey", kToken},     {"URL_Main", base + "/api/v1"},
                          {"ipServiceUrl", base}, {"storeHost", "https://store.example.invalid"}};
    if (configChanges.is_object()) config.update(configChanges);
    folder.Write("ZupAds config.json", config.dump());
    engine::Resources::SetSettingsOverride(folder.path);
  }
  void WebSettings(const nlohmann::json& changes) {
    nlohmann::json settings{{"caFile", certificates.caFile.string()}};
    if (changes.is_object()) settings.update(changes);
    engine::WebRequests::Configure(engine::WebSettings::FromJson(settings));
  }

  /// The facade with the in-house manager set up, its push token already there.
  ZupAdsManager* Inventory() {
    ZupAdsManager* inventory = AdsManager::Instance()->ZupAdsControl();
    FirebaseLib::FCM::FirebaseMessageManager::Instance()->JoinTokenRequest();
    return inventory;
  }

  /// The run's parents' area with its gate, in front of every way out of the game.
  void MakeGate() {
    BuildParentsArea();
    Step();
  }
  /// Answers the gate that is asking: rightly, or with its digits the other way round (three
  /// different digits, so that is wrong).
  static void AnswerGate(bool right) {
    ParentalGate* gate = ParentalGate::Instance();
    ASSERT_TRUE(gate && gate->IsAsking());
    ParentalGate::Question digits = gate->CurrentQuestion();
    if (!right) std::reverse(digits.begin(), digits.end());
    for (int digit : digits) gate->digitButtons[digit]->onClick.Raise();
  }

  /// Steps frames until condition holds; false when `seconds` of frames passed first.
  bool StepUntil(const std::function<bool()>& condition, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  /// Accepted requests per command, as the server recorded them.
  std::map<std::string, int> Received() {
    return Count("SELECT command, COUNT(*) FROM requests WHERE status = 200 GROUP BY command");
  }
  std::string LoggedText() const {
    std::string all;
    for (const auto& line : log.lines) all += line.text + "\n";
    return all;
  }

  test_support::TestCertificates certificates;
  std::filesystem::path data;
  ad_server_test::ServerProcess server;

 private:
  std::map<std::string, int> Count(const char* sql) {
    std::map<std::string, int> counts;
    Query(sql, [&](sqlite3_stmt* row) {
      counts[reinterpret_cast<const char*>(sqlite3_column_text(row, 0))] = sqlite3_column_int(row, 1);
    });
    return counts;
  }
  void Query(const char* sql, const std::function<void(sqlite3_stmt*)>& eachRow) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((folder.path / "received.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_busy_timeout(db, 5000);
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) eachRow(statement);
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
  }
};

}  // namespace JVT::Ads
