/*
 * Keeps one live sticker record in memory and carries it to and from its file. The first Instance
 * call runs Setup, which creates the manager, sets the file's path, reads the record and then
 * subscribes to the app's pause and quit events. The path is static state of BinaryDataManager, so
 * it has to be set before a load or save. Pausing, quitting and clearing the boards all end in
 * SaveLocalData.
 */
#include "game/stickers/local_data_manager.h"

#include <string>
#include <string_view>
#include <utility>

#include "game/common/ddol.h"
#include "game/common/json_tool.h"
#include "game/common/load_source.h"
#include "game/stickers/binary_data_manager.h"
#include "game/stickers/local_data.h"
#include "platform/engine/core/log.h"
#include "platform/engine/device/application.h"

using JVT::Common::DDOL;
using JVT::Common::JsonTool;
using JVT::Common::LoadSource;

LocalDataManager* LocalDataManager::Instance() {
  if (!instance) Setup();
  return instance.get();
}

void LocalDataManager::Unload() {
  instance.reset();
}

bool LocalDataManager::ReadSettings(const nlohmann::json& json) {
  const auto name = json.find("dataFileName");
  if (name == json.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    engine::Log::Error("The settings asset \"Data manager\" gives no dataFileName");
    return false;
  }
  const std::string& fileName = name->get_ref<const std::string&>();
  // A bare name: the file must stay inside the data folder.
  if (fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
      fileName.find("..") != std::string::npos) {
    engine::Log::Error("The settings asset \"Data manager\" gives the dataFileName \"" + fileName +
                       "\", which is not a bare file name");
    return false;
  }
  // Assigned after both checks, so a rejected name leaves the member as it was.
  dataFileName = fileName;
  return true;
}

void LocalDataManager::Setup() {
  instance = LoadSource::LoadObject<LocalDataManager>(AssetName);
  if (!instance) {
    // The stickers still go to a file of their own, the one the game ships with.
    engine::Log::Error("No usable settings asset \"Data manager\"; the stickers are kept in " +
                       std::string(kDefaultDataFileName) + std::string(kFileExtension));
    instance = std::make_unique<LocalDataManager>();
    instance->dataFileName = kDefaultDataFileName;
  }
  BinaryDataManager<LocalData>::SetPersistentDataPath(engine::Application::PersistentDataPath().string());
  // The name gets its slash and extension here: the default gives "/pimbo_stickers.jvt". Both
  // paths must be in place before LoadLocalData below.
  BinaryDataManager<LocalData>::SetDataPath("/" + instance->dataFileName + std::string(kFileExtension));
  instance->LoadLocalData();
  // Setup runs again after Unload while the hub may live on: the new listeners replace
  // the old ones, so that a pause saves once.
  DDOL* hub = DDOL::Instance();
  // The handlers are static and look up the instance when called, so they hold no pointer to a
  // manager that Unload has destroyed.
  pauseListener = hub->OnApplicationPauseE.Subscribe(&OnApplicationPause);
  quitListener = hub->OnApplicationQuitE.Subscribe(&OnApplicationQuit);
}

void LocalDataManager::LoadLocalData() {
  const LocalData record = BinaryDataManager<LocalData>::LoadData();
  JVT::Common::Expected<UserData> read = record.ReadUserData();
  // Text that does not parse gives an empty record instead of stopping the start.
  if (!read) {
    engine::Log::Error("The saved stickers cannot be read (" + read.Error() + "); starting with none");
    userData = UserData{};
    return;
  }
  userData = std::move(read).Value();
}

void LocalDataManager::SaveLocalData() {
  engine::Log::Debug("save data");
  LocalData record;
  record.data[0] = JsonTool::SerializeObject(userData);
  BinaryDataManager<LocalData>::SaveData(record);
}

void LocalDataManager::ClearBoards() {
  userData.savedStickerList.clear();
  SaveLocalData();
}

void LocalDataManager::OnApplicationPause(bool paused) {
  engine::Log::Debug(std::string("local data ") + (paused ? "True" : "False"));
  // Coming back from a pause passes false and saves nothing; after Unload there is no record to
  // save.
  if (paused && instance) instance->SaveLocalData();
}

void LocalDataManager::OnApplicationQuit() {
  if (instance) instance->SaveLocalData();
}
