#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/analytics/firebase_message_manager.h"
#include "game/analytics/ga_manager.h"
#include "game/common/do_tween_manager.h"
#include "game/stickers/local_data_manager.h"
#include "platform/engine/resources/file_reader.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

void ReadSettings(Bytes bytes) {
  std::string error;
  std::optional<nlohmann::json> json = engine::FileReader::ParseJson(Text(bytes), error);
  if (!json) return;
  LocalDataManager stickers;
  if (stickers.ReadSettings(*json)) Require(!stickers.dataFileName.empty(), "the saved-data file has a name");
  JVT::Common::DOTweenManager().ReadSettings(*json);
  JVT::FirebaseLib::FA::GAManager().ReadSettings(*json);
  JVT::FirebaseLib::FCM::FirebaseMessageManager().ReadSettings(*json);
}

}  // namespace fuzz
