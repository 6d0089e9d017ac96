#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/stickers/user_data.h"
#include "platform/engine/core/event.h"

/// Holds the stickers placed on the boards (userData) and keeps them in the saved-data file
/// "<persistent data folder>/<dataFileName>.jvt". Read once on first use; written when the
/// app goes to the background or quits, and whenever the sticker book asks.
class LocalDataManager {
 public:
  static constexpr std::string_view AssetName = "Data manager";
  /// The file's base name when the settings asset does not give one.
  static constexpr std::string_view kDefaultDataFileName = "pimbo_stickers";
  /// What follows the base name in the file's name.
  static constexpr std::string_view kFileExtension = ".jvt";

  /// The file's base name, from the settings asset.
  std::string dataFileName;
  /// The live record; the sticker book edits it in place and then calls SaveLocalData.
  UserData userData;

  /// Loads the settings and the saved data on first use.
  static LocalDataManager* Instance();
  /// Forgets the manager, so that the next Instance reads the settings and the file again.
  static void Unload();

  bool ReadSettings(const nlohmann::json& json);
  void LoadLocalData();
  void SaveLocalData();
  /// Takes every sticker off every board and saves; the won stickers stay in the book.
  void ClearBoards();

 private:
  static void Setup();
  static void OnApplicationPause(bool paused);
  static void OnApplicationQuit();

  static inline std::unique_ptr<LocalDataManager> instance;
  // The hub's listeners outlive Unload: a pause still logs after it.
  static inline engine::Subscription pauseListener;
  static inline engine::Subscription quitListener;
};
