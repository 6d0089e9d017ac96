#include "game/ads/ads_manager.h"

#include <string>

#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

namespace JVT::Ads {

AdsManager* AdsManager::Instance() {
  if (!_instance) {
    engine::SceneObject* host = engine::World::CreateObject("AdsManager");
    _instance = host->AddComponent<AdsManager>();
    _instance->Setup();
  }
  return _instance.Get();
}

void AdsManager::Setup() {
  Owner()->DontDestroyOnLoad();
}

void AdsManager::Preload(engine::SceneObject* parent) {
  if (!parent) {
    LogError("AdsManager", "Preload needs a parent object; the facade stays where it is");
    return;
  }
  Owner()->SetParent(parent);
}

bool AdsManager::HasInters() const {
  return false;
}

bool AdsManager::HasRewardVideo() const {
  return false;
}

bool AdsManager::HasRewardInter() const {
  return false;
}

void AdsManager::ShowBanner() {}

void AdsManager::HideBanner() {}

void AdsManager::DestroyBanner() {}

float AdsManager::GetBannerHeight() const {
  return 0;
}

// With no source attached there is never an ad to show, so the caller hears so at once.
void AdsManager::ShowInterstitial(std::function<void(bool)> onShowAdFinished) {
  if (onShowAdFinished) onShowAdFinished(false);
}

void AdsManager::ShowRewardVideo(std::function<void()> /*onSuccess*/, std::function<void()> onClosed) {
  if (onClosed) onClosed();
}

void AdsManager::Log(std::string_view title, std::string_view msg, bool enableLog) {
  if (!enableLog) return;
  engine::Log::Debug("<color=green>Ads log [" + std::string(title) + "]:</color> " + std::string(msg));
}

void AdsManager::LogError(std::string_view title, std::string_view msg) {
  engine::Log::Error("<color=red>Ads log [" + std::string(title) + "]:</color> " + std::string(msg));
}

}  // namespace JVT::Ads
