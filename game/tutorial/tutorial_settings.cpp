/*
 * Reads the tutorial's settings from JSON into an object that already holds its defaults.
 * ReadSettings handles the resolution and the arrow sprite itself and passes the plain numbers to
 * ReadInt and ReadFloat. An absent key counts as success, while the first bad value ends the
 * reading through Refuse, which logs the key. Fields are written as they are read, so those read
 * before a refusal keep their new values.
 */
#include "game/tutorial/tutorial_settings.h"

#include <string>

#include "game/common/json_tool.h"
#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/core/log.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"

namespace JVT::Tutorial {
namespace {

// Returns false so that a caller can log and fail in one statement; a pointerScale of 0 logs
// "pointerScale must be above 0" after the asset's name.
bool Refuse(const char* key, const char* what) {
  engine::Log::Error("The settings asset \"" + std::string(TutorialSettings::AssetName) + "\": " + key +
                     " must be " + what);
  return false;
}

bool ReadInt(const nlohmann::json& json, const char* key, int& value) {
  auto found = json.find(key);
  if (found == json.end()) return true;
  if (!JVT::Common::JsonTool::HoldsInteger<int>(*found)) return Refuse(key, "a whole number");
  value = found->get<int>();
  return true;
}

// A number of 0 or more, or above 0 when it must be `positive`.
bool ReadFloat(const nlohmann::json& json, const char* key, float& value, bool positive) {
  auto found = json.find(key);
  if (found == json.end()) return true;
  if (!found->is_number()) return Refuse(key, "a number");
  float read = found->get<float>();
  if (positive ? read <= 0 : read < 0) return Refuse(key, positive ? "above 0" : "0 or more");
  value = read;
  return true;
}

}  // namespace

void TutorialSettings::Preload() {
  TutorialManager::Instance();
}

bool TutorialSettings::ReadSettings(const nlohmann::json& json) {
  // On an array or a number find() just reports nothing found, so without this check such a file
  // would pass as one that keeps its defaults.
  if (!json.is_object()) return Refuse("the whole file", "a JSON object");
  if (auto resolution = json.find("referenceResolution"); resolution != json.end()) {
    if (!resolution->is_array() || resolution->size() != 2 || !(*resolution)[0].is_number() ||
        !(*resolution)[1].is_number() || (*resolution)[1].get<float>() <= 0) {
      return Refuse("referenceResolution", "two numbers, width and a height above 0");
    }
    referenceResolution = {(*resolution)[0].get<float>(), (*resolution)[1].get<float>()};
  }
  if (auto sprite = json.find("spinArrowSprite"); sprite != json.end() && !sprite->is_null()) {
    if (!sprite->is_string()) return Refuse("spinArrowSprite", "a sprite's path");
    spinArrowSprite = engine::Resources::Load<engine::Sprite>(sprite->get<std::string>());
    // The arrow keeps its own picture: a hint is still worth showing.
    if (!spinArrowSprite) engine::Log::Warning("Tutorial: no sprite " + sprite->get<std::string>());
  }
  // Read into a copy because ReadFloat checks only the lower bound: 1.5 passes there and has to be
  // stopped below before it reaches the field.
  float focusAlphaRead = focusAlpha;
  // The chain stops at the first failing key, so one refusal gives one log line.
  bool ok = ReadInt(json, "sortingLayer", sortingLayer) && ReadInt(json, "orderInLayer", orderInLayer) &&
            ReadFloat(json, "delayStartTime", delayStartTime, false) &&
            ReadFloat(json, "noReactTime", noReactTime, false) &&
            ReadFloat(json, "pointerScale", pointerScale, true) &&
            ReadFloat(json, "pointerVelocity", pointerVelocity, true) &&
            ReadInt(json, "focusExpand", focusExpand) && ReadFloat(json, "focusAlpha", focusAlphaRead, false);
  if (ok && focusAlphaRead > 1) return Refuse("focusAlpha", "between 0 and 1");
  focusAlpha = focusAlphaRead;
  return ok;
}

}  // namespace JVT::Tutorial
