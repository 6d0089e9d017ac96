#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/routine.h"
#include "platform/services/push_messaging_client.h"

namespace JVT::FirebaseLib::FCM {

/// Fetches the device's push-messaging token once per run (again and again until it comes)
/// and hands it to whoever asks.
/// Its routines run on the lifecycle hub, so they go on across scene loads. The token is a
/// secret of the device: it is never written to the log. Main thread only.
class FirebaseMessageManager {
 public:
  static constexpr std::string_view AssetName = "FCM setting";

  FirebaseMessageManager() = default;
  FirebaseMessageManager(const FirebaseMessageManager&) = delete;
  FirebaseMessageManager& operator=(const FirebaseMessageManager&) = delete;

  /// The settings, loaded on first use; that use also starts the token request.
  static FirebaseMessageManager* Instance();
  /// Forgets the manager and stops its routines. For tests.
  static void Unload();
  /// The asset has no settings of its own: any JSON object will do.
  bool ReadSettings(const nlohmann::json& json);
  /// Nothing of its own: going through Instance is what starts the request.
  void Preload() {}

  /// Empty until the token of this run has arrived.
  const std::string& UserToken() const { return userToken; }
  bool IsTokenReady() const { return isTokenReady; }

  /// onTokenReady (may be null) gets the token once it is there: at once when it is
  /// already, with no new request. A failed request is tried again on the network's
  /// back-off schedule, and the waiting callers are answered once one succeeds.
  void CheckAndGetToken(std::function<void(const std::string&)> onTokenReady);

  /// Blocks until a token request still running has answered; the answer is taken up on a
  /// following frame as usual.
  void JoinTokenRequest();

 private:
  // Written by the service's worker thread once per request, then read on the main thread.
  struct TokenSlot {
    std::optional<std::string> token;
    std::atomic<bool> answered = false;
  };

  static void InitializeFCM();
  void StartOnHub(engine::Routine routine);
  engine::Routine GetTokenAsync();
  engine::Routine WaitTokenReady(std::function<void(const std::string&)> onTokenReady);

  std::string userToken;
  bool isTokenReady = false;
  std::vector<engine::RoutineHandle> routines;
  TokenSlot tokenSlot;
  // After the slot: destroying the client joins its worker, which may still write there.
  std::unique_ptr<services::PushMessagingClient> pushClient;

  static inline std::unique_ptr<FirebaseMessageManager> instance;
};

}  // namespace JVT::FirebaseLib::FCM
