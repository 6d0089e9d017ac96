/*
 * Reports on, prunes and resets what the game keeps in its data folder. Show gathers the folder
 * listing, the preference keys and the saved sticker record into one JSON object; the helpers
 * behind these parts write their own error lines and raise a shared status to 1, so one unreadable
 * part does not stop the others. Forget deletes a fixed list of names and carries on after a
 * failure. ResetProgress takes no folder, because it works on the preference store its caller has
 * already opened.
 */
#include "app/data_commands.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "game/common/data_file.h"
#include "game/common/json_tool.h"
#include "game/common/load_source.h"
#include "game/core/data_manager.h"
#include "game/parents/about_pimbo.h"
#include "game/stickers/local_data.h"
#include "game/stickers/local_data_manager.h"
#include "platform/engine/storage/prefs.h"
#include "platform/services/analytics_client.h"
#include "platform/services/push_messaging_client.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using services::AnalyticsClient;

// What `data forget` deletes: everything that says what was played, and the token that names
// this installation to the push service.
constexpr std::array<std::string_view, 4> kForgotten = {
    AnalyticsClient::kEventsFileName, AnalyticsClient::kOlderEventsFileName,
    AnalyticsClient::kUserPropertiesFileName, services::PushMessagingClient::kTokenFileName};

// The content root must be set first, since the name comes from a settings asset. When that asset
// does not load, the default base name is used; the extension is added in both cases.
std::string StickersFileName() {
  std::unique_ptr<LocalDataManager> settings =
      JVT::Common::LoadSource::LoadObject<LocalDataManager>(LocalDataManager::AssetName);
  std::string base = settings ? settings->dataFileName : std::string(LocalDataManager::kDefaultDataFileName);
  return base + std::string(LocalDataManager::kFileExtension);
}

// The parents' area tells the same, from the same table.
std::string OwnPurpose(std::string_view name) {
  const std::string prefs(DataCommands::kPrefsFileName);
  // SQLite keeps these two side files next to the database in write-ahead mode: prefs.sqlite-wal
  // and prefs.sqlite-shm.
  if (name == prefs + "-wal" || name == prefs + "-shm")
    return "the preference store's journal, there while the game runs (or after it stopped abruptly)";
  for (const AboutPimbo::KeptFile& file : AboutPimbo::KeptFiles()) {
    if (file.Matches(name)) return file.purpose;
  }
  // Empty means not recognised, which sends PurposeOf on to its other rules.
  return {};
}

std::string PurposeOf(std::string_view name) {
  if (std::string own = OwnPurpose(name); !own.empty()) return own;
  // What stands before the mark is the original name: "prefs.sqlite.broken-1", if no earlier rule
  // took it, is told as a copy of prefs.sqlite.
  for (std::string_view mark : {".unreadable-", ".broken-"}) {
    if (size_t at = name.find(mark); at != std::string_view::npos)
      return "a copy of " + std::string(name.substr(0, at)) + " that could not be read, set aside and kept";
  }
  if (name.ends_with(".tmp")) return "half of a save that was interrupted; the game replaces it";
  return "not a file Pimbo makes";
}

// Lists the folder's direct entries without going into subfolders. After a failed step the entries
// gathered so far are still returned, along with the error line and status 1.
Json Files(const fs::path& folder, std::ostream& errors, int& status) {
  Json files = Json::array();
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  // The error_code forms report a failure instead of throwing, and the loop tests the code first,
  // so a failed open or step ends it.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(*it);
  if (error) {
    errors << "pimbo: cannot list " << folder.string() << ": " << error.message() << "\n";
    status = 1;
  }
  // Directory order is unspecified; sorting makes two reports of the same folder comparable.
  std::sort(entries.begin(), entries.end());
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    Json file;
    file["name"] = name;
    // Null rather than 0 for what is not a regular file, so that a folder is not mistaken for an
    // empty file.
    file["bytes"] = entry.is_regular_file(error) ? Json(entry.file_size(error)) : Json(nullptr);
    file["purpose"] = entry.is_directory(error) ? "a folder Pimbo does not make" : PurposeOf(name);
    files.push_back(file);
  }
  return files;
}

// A store that is not there gives an empty object, one that cannot be opened gives null.
Json PrefsJson(const fs::path& file, std::ostream& errors, int& status) {
  Json prefs = Json::object();
  std::error_code error;
  if (!fs::exists(file, error)) return prefs;
  std::string why;
  if (!engine::Prefs::OpenReadOnly(file, why)) {
    errors << "pimbo: cannot read " << file.string() << ": " << why << "\n";
    status = 1;
    return nullptr;
  }
  for (const engine::PrefEntry& entry : engine::Prefs::Keys()) {
    if (const int* number = std::get_if<int>(&entry.value)) {
      prefs[entry.key] = *number;
    } else {
      // Whatever is not an int is taken to be a string; std::get would throw on a third kind of
      // value.
      prefs[entry.key] = std::get<std::string>(entry.value);
    }
  }
  engine::Prefs::Close();
  return prefs;
}

// Three steps that can each fail: the file's bytes, the record in them, the user data in the
// record. The first two pass their error on here, the last returns its own result.
JVT::Common::Expected<UserData> ReadSavedData(const fs::path& file) {
  auto bytes = JVT::Common::DataFile::Read(file);
  if (!bytes) return JVT::Common::Failure{bytes.Error()};
  auto record = LocalData::FromBytes(*bytes);
  if (!record) return JVT::Common::Failure{record.Error()};
  return record->ReadUserData();
}

// Null both when there is no saved file and when it cannot be read; only the second writes an
// error line and sets the status.
Json SavedDataJson(const fs::path& file, std::ostream& errors, int& status) {
  if (!JVT::Common::DataFile::Exists(file)) return nullptr;
  JVT::Common::Expected<UserData> userData = ReadSavedData(file);
  if (!userData) {
    errors << "pimbo: cannot read " << file.string() << ": " << userData.Error() << "\n";
    status = 1;
    return nullptr;
  }
  // Parsed back from text so that the record nests in the report as an object, not as one long
  // quoted string.
  return Json::parse(JVT::Common::JsonTool::SerializeObject(*userData));
}

}  // namespace

int DataCommands::Show(const fs::path& folder, std::ostream& out, std::ostream& errors) {
  int status = 0;
  const std::string stickers = StickersFileName();
  std::error_code error;
  Json report;
  report["folder"] = folder.string();
  report["exists"] = fs::is_directory(folder, error);
  report["files"] = report["exists"] ? Files(folder, errors, status) : Json::array();
  report["prefs"] = PrefsJson(folder / kPrefsFileName, errors, status);
  report["savedData"] = SavedDataJson(folder / stickers, errors, status);
  out << report.dump(2) << "\n";
  return status;
}

int DataCommands::Forget(const fs::path& folder, std::ostream& out, std::ostream& errors) {
  int status = 0;
  std::vector<std::string> deleted;
  for (std::string_view name : kForgotten) {
    std::error_code error;
    // For a file that is not there, remove answers false and sets no error, so it counts neither
    // as deleted nor as a failure.
    if (fs::remove(folder / name, error)) deleted.emplace_back(name);
    if (error) {
      errors << "pimbo: cannot delete " << (folder / name).string() << ": " << error.message() << "\n";
      status = 1;
    }
  }
  if (deleted.empty()) out << "nothing to forget in " << folder.string() << "\n";
  for (const std::string& name : deleted) out << "deleted " << (folder / name).string() << "\n";
  out << "progress and the sticker boards are kept\n";
  return status;
}

int DataCommands::ResetProgress(std::ostream& out) {
  DataManager::ResetToDefaultData();
  out << "progress reset: themes and levels back to their first state; stickers kept\n";
  return 0;
}
