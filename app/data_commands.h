#pragma once

#include <ostream>

/// The data inspector behind `pimbo data show` and `pimbo data reset-progress`. Both
/// work on the persistent data folder and the content root set up by the caller.
class DataCommands {
 public:
  /// Prints the preference keys and the saved sticker record as one JSON object.
  static int Show(std::ostream& out);
  /// Clears theme and level progress ("Animals" stays open; won stickers and the
  /// sticker boards are kept), as the game's own reset does.
  static int ResetProgress(std::ostream& out);
};
