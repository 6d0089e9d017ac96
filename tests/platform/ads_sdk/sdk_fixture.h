#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "tests/support/world_fixture.h"

namespace ads_sdk {

/// A fresh world whose frames step the SDK's clock, as a headless run does, and a record
/// of every call and event.
class SdkTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MobileAds::Shutdown();
    MobileAds::UseSteppedClock(true);
    MobileAds::SetRecorder([this](const SdkRecord& record) {
      std::lock_guard<std::mutex> guard(recordLock);
      records.push_back(record);
    });
    engine::World::AddSystem(engine::FrameStage::AfterInput, [] {
      MobileAds::AdvanceTo(engine::Time::UnscaledTime(), engine::Time::FrameCount());
    });
  }
  void TearDown() override {
    MobileAds::Shutdown();
    engine::Time::SetTimeScale(1);
    WorldTest::TearDown();
  }

  /// "call name kind" or "event name kind", in order.
  std::vector<std::string> Conversation() {
    std::lock_guard<std::mutex> guard(recordLock);
    std::vector<std::string> lines;
    for (const SdkRecord& r : records)
      lines.push_back(std::string(r.isEvent ? "event " : "call ") + r.name +
                      (r.kind.empty() ? "" : " " + r.kind));
    return lines;
  }

  std::mutex recordLock;
  std::vector<SdkRecord> records;
};

}  // namespace ads_sdk
