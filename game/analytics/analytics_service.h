#pragma once

#include "platform/services/analytics_client.h"

/// The one analytics client of the process. Its store lives in the persistent data folder
/// and its events carry the engine's unscaled clock, so a headless run records the same
/// times every time. Main thread only.
class AnalyticsService {
 public:
  /// The client, made on first use with the persistent data folder of that moment.
  static services::AnalyticsClient& Get();
  /// Hands every sent event to listener as well (the program's record); set at start-up.
  static void Configure(services::AnalyticsClient::EventListener listener);
  /// Forgets the client (and the listener), so the next Get starts afresh. For tests.
  static void Unload();
};
