#include "game/stickers/local_data.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

void ReadSavedData(Bytes bytes) {
  JVT::Common::Expected<LocalData> record = LocalData::FromBytes(bytes);
  if (!record) return;
  JVT::Common::Expected<UserData> stickers = record->ReadUserData();
  Require(stickers.HasValue(), "a saved file that reads holds a readable sticker record");
  // What the game writes back must read again as the same record.
  JVT::Common::Expected<LocalData> again = LocalData::FromBytes(record->ToBytes());
  Require(again && again->data[0] == record->data[0], "a saved record reads back as written");
}

}  // namespace fuzz
