/*
 * Gives the ads tests a known start: empty prefs, the built content folder, a network reported as
 * reachable, and the local ad network's parsed settings handed to the SDK before a test body runs.
 * A test that wants other AdMob settings writes them through Config, and the facade tests do so
 * before they first ask for the facade. Tear-down undoes the overrides and clears the prefs before
 * the base fixture ends.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/ads/ads_admob.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/resources/file_reader.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/storage/prefs.h"
#include "platform/services/reachability.h"
#include "tests/game/common/log_capture.h"
#include "tests/platform/ads_sdk/sdk_fixture.h"
#include "tests/support/temp_folder.h"

namespace JVT::Ads {

/// The ads SDK stepped by the frames and serving the game's built creatives, with the
/// packaged AdMob settings changed by each test where it says so.
class AdsTest : public ads_sdk::SdkTest {
 protected:
  static constexpr const char* kContent = PIMBO_BINARY_DIR "/content";

  void SetUp() override {
    SdkTest::SetUp();
    engine::Prefs::DeleteAll();
    engine::Resources::SetContentRoot(kContent);
    services::Reachability::SetOverride(true);
    std::string error;
    std::optional<nlohmann::json> network = engine::Resources::LoadSettings("Local ad network");
    // A failed assertion here ends the set-up, and GoogleTest then skips the test body but still
    // runs TearDown.
    ASSERT_TRUE(network);
    std::optional<ads_sdk::NetworkSettings> settings =
        ads_sdk::NetworkSettings::Parse(*network, kContent, error);
    ASSERT_TRUE(settings) << error;
    ads_sdk::MobileAds::SetNetworkSettings(*settings);
  }
  void TearDown() override {
    engine::Resources::SetSettingsOverride({});
    engine::Resources::SetContentRoot({});
    services::Reachability::SetOverride(std::nullopt);
    engine::Prefs::DeleteAll();
    SdkTest::TearDown();
  }

  /// The packaged "Admob config ios" with some fields changed.
  void Config(const nlohmann::json& changes) {
    const std::string packaged = std::string(kContent) + "/Settings/Admob config ios.json";
    std::string error;
    std::optional<nlohmann::json> config = engine::FileReader::ReadJson(packaged, error);
    ASSERT_TRUE(config) << packaged << ": " << error;
    // Only top-level keys are replaced, and a nested object is replaced whole. The packaged file
    // is read afresh on each call, so a second Config does not keep the first one's changes.
    config->update(changes);
    folder.Write("Admob config ios.json", config->dump());
    engine::Resources::SetSettingsOverride(folder.path);
  }

  AdsAdmob* MakeAdapter() {
    auto* adapter = engine::World::CreateObject("AdsManager")->AddComponent<AdsAdmob>();
    adapter->Setup();
    return adapter;
  }

  /// Frames of every call or event named `name` of `kind`.
  std::vector<int64_t> FramesOf(const std::string& name, const std::string& kind) {
    // Held for the whole scan, so code that takes the same lock cannot change the records
    // meanwhile.
    std::lock_guard<std::mutex> guard(recordLock);
    std::vector<int64_t> frames;
    for (const ads_sdk::SdkRecord& r : records)
      if (r.name == name && r.kind == kind) frames.push_back(r.frame);
    return frames;
  }

  engine::TempFolder folder;
  JVT::Common::LogCapture log;
};

}  // namespace JVT::Ads
