#include "app/data_commands.h"

#include <nlohmann/json.hpp>

#include "game/common/json_tool.h"
#include "game/core/data_manager.h"
#include "game/stickers/local_data_manager.h"
#include "platform/engine/storage/prefs.h"

int DataCommands::Show(std::ostream& out) {
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (const engine::PrefEntry& entry : engine::Prefs::Keys()) {
    if (const int* number = std::get_if<int>(&entry.value)) {
      prefs[entry.key] = *number;
    } else {
      prefs[entry.key] = std::get<std::string>(entry.value);
    }
  }
  nlohmann::ordered_json report;
  report["prefs"] = prefs;
  LocalDataManager* data = LocalDataManager::Instance();
  report["savedData"] =
      data ? nlohmann::ordered_json::parse(JVT::Common::JsonTool::SerializeObject(data->userData))
           : nlohmann::ordered_json(nullptr);
  out << report.dump(2) << "\n";
  return 0;
}

int DataCommands::ResetProgress(std::ostream& out) {
  DataManager::ResetToDefaultData();
  out << "progress reset: themes and levels back to their first state; stickers kept\n";
  return 0;
}
