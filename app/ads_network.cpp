/*
 * Sets up the ads SDK from the content's settings and ties its time to the engine's frames. Start
 * chooses the clock, recorder and settings, then adds a frame system that moves the SDK on.
 */
#include "app/ads_network.h"

#include <string>

#include "app/record.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/resources/resources.h"

void AdsNetwork::Start(bool headless) {
  ads_sdk::MobileAds::UseSteppedClock(headless);
  ads_sdk::MobileAds::SetRecorder([](const ads_sdk::SdkRecord& record) { Record::Ads(record); });
  std::optional<nlohmann::json> json = engine::Resources::LoadSettings(SettingsName);
  // Stands for the case where LoadSettings gives nothing and Parse is not called.
  std::string error = "the settings file is missing";
  std::optional<ads_sdk::NetworkSettings> settings =
      json ? ads_sdk::NetworkSettings::Parse(*json, engine::Resources::ContentRoot(), error) : std::nullopt;
  if (settings) {
    ads_sdk::MobileAds::SetNetworkSettings(std::move(*settings));
  } else {
    // A missing or unreadable settings file is logged but does not stop the start: the frame
    // system below is added either way.
    engine::Log::Error(std::string("Ads: \"") + SettingsName + "\": " + error +
                       "; the local network fills every request and has no creatives to show");
  }
  // Before the ads managers drain their queues in OnUpdate, so what fell due this frame
  // reaches them this frame.
  engine::World::AddSystem(engine::FrameStage::AfterInput, [] {
    ads_sdk::MobileAds::AdvanceTo(engine::Time::UnscaledTime(), engine::Time::FrameCount());
  });
}

void AdsNetwork::Stop() {
  ads_sdk::MobileAds::Shutdown();
}
