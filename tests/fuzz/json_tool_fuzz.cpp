/*
 * Checks two round trips on the same text: formatting must keep a JSON value, and a sticker record
 * must survive being written and read again. Text that a reader refuses skips the check that
 * depends on it.
 */
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/common/json_tool.h"
#include "game/stickers/user_data.h"
#include "platform/engine/resources/file_reader.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

using JVT::Common::Expected;
using JVT::Common::JsonTool;

void ReadAndFormatJson(Bytes bytes) {
  const std::string_view text = Text(bytes);
  Expected<std::string> formatted = JsonTool::FormatJson(text);
  std::string error;
  std::optional<nlohmann::ordered_json> value =
      engine::FileReader::ParseJson<nlohmann::ordered_json>(text, error);
  if (value && formatted) {
    std::optional<nlohmann::ordered_json> reread =
        engine::FileReader::ParseJson<nlohmann::ordered_json>(*formatted, error);
    // Objects in ordered_json compare with their key order, so formatting that reorders keys
    // breaks the rule too.
    Require(reread && *reread == *value, "formatting JSON keeps its value");
  }

  Expected<UserData> stickers = JsonTool::DeserializeObject<UserData>(text);
  if (!stickers) return;
  Expected<UserData> saved = JsonTool::DeserializeObject<UserData>(JsonTool::SerializeObject(*stickers));
  Require(saved && *saved == *stickers, "a sticker record reads back as it was saved");
}

}  // namespace fuzz
