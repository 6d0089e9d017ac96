#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

/// The data inspector behind `pimbo data show`, `pimbo data forget` and `pimbo data
/// reset-progress`, on the persistent data folder the caller names (the content root, set up
/// by the caller, gives the saved stickers' file name).
class DataCommands {
 public:
  /// The preference store's file in the data folder.
  static constexpr std::string_view kPrefsFileName = "prefs.sqlite";

  /// Prints one JSON object: the folder, every file in it with what it is for, the preference
  /// keys and the saved sticker record. Only reads: nothing is created, changed or moved.
  /// 1, after an error line for each, when something there cannot be read.
  static int Show(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors);
  /// Deletes the analytics store and the push-messaging token; progress and the sticker
  /// boards stay. 1 when one of them could not be deleted.
  static int Forget(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors);
  /// Clears theme and level progress ("Animals" stays open; won stickers and the
  /// sticker boards are kept), as the game's own reset does, in the open preference store.
  static int ResetProgress(std::ostream& out);
};
