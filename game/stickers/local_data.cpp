/*
 * Turns saved-data bytes into a record and back through NrbfReader and NrbfWriter, and the JSON
 * text inside it into UserData. FromBytes lets a record out only after its JSON has parsed.
 */
#include "game/stickers/local_data.h"

#include "game/common/json_tool.h"
#include "game/stickers/nrbf_reader.h"
#include "game/stickers/nrbf_writer.h"

using JVT::Common::Expected;
using JVT::Common::Failure;
using JVT::Common::JsonTool;

void LocalData::SetupDefault() {
  data[0] = JsonTool::SerializeObject(UserData{});
}

Expected<UserData> LocalData::ReadUserData() const {
  if (data[0].empty()) return UserData{};
  return JsonTool::DeserializeObject<UserData>(data[0]);
}

Expected<LocalData> LocalData::FromBytes(std::span<const std::uint8_t> bytes) {
  Expected<LocalData> record = NrbfReader::Read(bytes);
  if (!record) return record;
  // The parsed value is dropped; callers that want it call ReadUserData again.
  if (auto userData = record->ReadUserData(); !userData) {
    return Failure{"the stored sticker record is not valid: " + userData.Error()};
  }
  return record;
}

std::vector<std::uint8_t> LocalData::ToBytes() const {
  return NrbfWriter::Write(*this);
}
