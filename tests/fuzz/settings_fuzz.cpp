/*
 * Hands one parsed JSON value to the reader of each settings asset, as any of them could be given
 * a damaged file. Most results are ignored, since coming through the read is the test; two rules
 * are checked on what was read.
 */
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/ads/admob_config.h"
#include "game/ads/inhouse/zup_ads_config.h"
#include "game/analytics/firebase_message_manager.h"
#include "game/analytics/ga_manager.h"
#include "game/common/do_tween_manager.h"
#include "game/stickers/local_data_manager.h"
#include "game/tutorial/tutorial_settings.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/resources/file_reader.h"
#include "platform/engine/web/web_settings.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

void ReadSettings(Bytes bytes) {
  std::string error;
  std::optional<nlohmann::json> json = engine::FileReader::ParseJson(Text(bytes), error);
  if (!json) return;
  LocalDataManager stickers;
  // The rule binds only when the reader accepts the input; a refused one may leave the name as it
  // was.
  if (stickers.ReadSettings(*json)) Require(!stickers.dataFileName.empty(), "the saved-data file has a name");
  JVT::Common::DOTweenManager().ReadSettings(*json);
  JVT::FirebaseLib::FA::GAManager().ReadSettings(*json);
  JVT::FirebaseLib::FCM::FirebaseMessageManager().ReadSettings(*json);
  JVT::Ads::AdmobConfig().ReadSettings(*json);
  JVT::Ads::ZupAdsConfig().ReadSettings(*json);
  JVT::Tutorial::TutorialSettings().ReadSettings(*json);
  const engine::WebSettings web = engine::WebSettings::FromJson(*json);
  // FromJson returns settings for any JSON value, so zero or negative limits in the input must not
  // come through.
  Require(web.connectTimeoutSeconds > 0 && web.totalTimeoutSeconds > 0, "web requests have a time limit");
  ads_sdk::NetworkSettings::Parse(*json, "content", error);
}

}  // namespace fuzz
