/*
 * Requests a push-messaging token, retries until one arrives, and answers callers who wait for it.
 * The first Instance call builds the manager and starts GetTokenAsync; CheckAndGetToken adds one
 * waiting routine per caller. The worker writes tokenSlot and raises its flag, the main-thread
 * routine copies the token into userToken, and isTokenReady then releases the waiters.
 */
#include "game/analytics/firebase_message_manager.h"

#include <string>
#include <utility>

#include "game/common/ddol.h"
#include "game/common/load_source.h"
#include "game/common/retry_schedule.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"

namespace JVT::FirebaseLib::FCM {

FirebaseMessageManager* FirebaseMessageManager::Instance() {
  if (!instance) InitializeFCM();
  return instance.get();
}

void FirebaseMessageManager::Unload() {
  if (!instance) return;
  // The hub outlives the manager; its routines must not wake on a manager that is gone.
  for (engine::RoutineHandle handle : instance->routines) engine::World::StopRoutine(handle);
  instance.reset();
}

bool FirebaseMessageManager::ReadSettings(const nlohmann::json& json) {
  if (json.is_object()) return true;
  engine::Log::Error("FirebaseMessageManager: the settings asset \"FCM setting\" must hold a JSON object");
  return false;
}

void FirebaseMessageManager::CheckAndGetToken(std::function<void(const std::string&)> onTokenReady) {
  StartOnHub(WaitTokenReady(std::move(onTokenReady)));
}

void FirebaseMessageManager::JoinTokenRequest() {
  if (pushClient) pushClient->Join();
}

void FirebaseMessageManager::InitializeFCM() {
  instance = Common::LoadSource::LoadObject<FirebaseMessageManager>(AssetName);
  if (!instance) {
    engine::Log::Error(
        "FirebaseMessageManager: no usable settings asset \"FCM setting\" in the packaged "
        "settings; the token is fetched all the same");
    // A default manager takes the place of failed settings, so the code below and Instance have an
    // object to work on.
    instance = std::make_unique<FirebaseMessageManager>();
  }
  instance->pushClient =
      std::make_unique<services::PushMessagingClient>(engine::Application::PersistentDataPath());
  instance->StartOnHub(instance->GetTokenAsync());
}

void FirebaseMessageManager::StartOnHub(engine::Routine routine) {
  // Each handle is kept so that Unload can stop the routine; a routine started around this method
  // would go on using a destroyed manager.
  routines.push_back(Common::DDOL::Instance()->StartRoutine(std::move(routine)));
}

engine::Routine FirebaseMessageManager::GetTokenAsync() {
  isTokenReady = false;
  for (int attempt = 0;; ++attempt) {
    const int delay = Common::RetrySchedule::SecondsBefore(attempt);
    if (delay > 0) co_await engine::Wait::RealSeconds(delay);
    // Cleared before the request, since after a failed attempt the flag is still true and the wait
    // below would end at once with the old empty answer.
    tokenSlot.answered.store(false, std::memory_order_relaxed);
    pushClient->RequestToken([&slot = tokenSlot](std::optional<std::string> token) {
      slot.token = std::move(token);
      slot.answered.store(true, std::memory_order_release);
    });
    co_await engine::Wait::Until([this] { return tokenSlot.answered.load(std::memory_order_acquire); });
    if (tokenSlot.token) break;
    engine::Log::Error("FirebaseMessageManager: no push-messaging token yet; trying again in " +
                       std::to_string(Common::RetrySchedule::SecondsBefore(attempt + 1)) + " s");
  }
  userToken = *tokenSlot.token;
  // Raised after userToken is filled, because waiting routines pass userToken on as soon as they
  // see it.
  isTokenReady = true;
}

engine::Routine FirebaseMessageManager::WaitTokenReady(std::function<void(const std::string&)> onTokenReady) {
  if (!isTokenReady) co_await engine::Wait::Until([this] { return isTokenReady; });
  if (onTokenReady) onTokenReady(userToken);
}

}  // namespace JVT::FirebaseLib::FCM
