/*
 * Keeps one analytics client and its event listener in a function-local state. Get creates the
 * client lazily, Configure may come before or after that, and Unload drops both.
 */
#include "game/analytics/analytics_service.h"

#include <memory>
#include <utility>

#include "platform/engine/core/time.h"
#include "platform/engine/device/application.h"

namespace {

struct ServiceState {
  std::unique_ptr<services::AnalyticsClient> client;
  services::AnalyticsClient::EventListener listener;
};

ServiceState& State() {
  static ServiceState state;
  return state;
}

}  // namespace

services::AnalyticsClient& AnalyticsService::Get() {
  ServiceState& state = State();
  if (!state.client) {
    state.client = std::make_unique<services::AnalyticsClient>(engine::Application::PersistentDataPath(),
                                                               [] { return engine::Time::UnscaledTime(); });
    // A listener configured before the client existed is attached here; without this line only a
    // Configure made later would reach the client.
    state.client->SetEventListener(state.listener);
  }
  return *state.client;
}

void AnalyticsService::Configure(services::AnalyticsClient::EventListener listener) {
  ServiceState& state = State();
  state.listener = std::move(listener);
  if (state.client) state.client->SetEventListener(state.listener);
}

void AnalyticsService::Unload() {
  ServiceState& state = State();
  state.client.reset();
  state.listener = nullptr;
}
