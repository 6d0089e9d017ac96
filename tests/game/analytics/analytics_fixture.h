/*
 * Gives the analytics tests a common base that records event names and log lines while the real
 * managers run against a temporary folder. Events reach `sent` through the sink passed to
 * AnalyticsService, and settings are JSON files under the content root. A settings file has to be
 * written before the manager that reads it is first used.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/analytics_service.h"
#include "game/analytics/firebase_message_manager.h"
#include "game/analytics/ga_manager.h"
#include "platform/engine/device/application.h"
#include "platform/engine/resources/resources.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

/// A world with its own data folder and content root, fresh analytics managers, and the
/// names of the events sent and the log lines written meanwhile.
class AnalyticsTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Application::SetPersistentDataPath(DataFolder());
    engine::Resources::SetContentRoot(folder.path / "content");
    AnalyticsService::Configure(
        [this](const services::AnalyticsEvent& event) { sent.push_back(event.name); });
  }
  void TearDown() override {
    // The managers are singletons, so they are unloaded here to make the next test build fresh
    // ones. This happens while `sent`, which the sink writes to, still exists.
    JVT::FirebaseLib::FCM::FirebaseMessageManager::Unload();
    JVT::FirebaseLib::FA::GAManager::Unload();
    AnalyticsService::Unload();
    WorldTest::TearDown();
  }

  std::filesystem::path DataFolder() const { return folder.path / "data"; }
  void WriteSettings(std::string_view name, std::string_view json) const {
    folder.Write("content/Settings/" + std::string(name) + ".json", json);
  }
  // Counts lines whose level and whole text both match, whereas Logged accepts a part of a line at
  // any level.
  int LogCount(engine::LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(
        log.lines.begin(), log.lines.end(),
        [&](const engine::LogCapture::Line& line) { return line.level == level && line.text == text; }));
  }
  bool Logged(std::string_view part) const {
    return std::any_of(log.lines.begin(), log.lines.end(), [&](const engine::LogCapture::Line& line) {
      return line.text.find(part) != std::string::npos;
    });
  }

  engine::TempFolder folder;
  engine::LogCapture log;
  std::vector<std::string> sent;
};
