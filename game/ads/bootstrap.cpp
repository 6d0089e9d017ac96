/*
 * Makes the owner persistent first, then hands it to the facade's preload.
 */
#include "game/ads/bootstrap.h"

#include "game/ads/ads_manager.h"
#include "platform/engine/core/scene_object.h"

namespace JVT::Ads {

void Bootstrap::OnCreate() {
  Owner()->DontDestroyOnLoad();
  AdsManager::Instance()->Preload(Owner());
}

}  // namespace JVT::Ads
