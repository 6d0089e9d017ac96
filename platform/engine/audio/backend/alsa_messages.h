#pragma once

namespace engine {

/// The ALSA library prints its own complaints to standard error, a dozen lines when the
/// computer has no sound card, before the audio device reports the failure once. This sends
/// them to the debug log instead.
class AlsaMessages {
 public:
  /// Installs the handler in the loaded ALSA library, if the system has one; safe to call again.
  static void SendToLog();
};

}  // namespace engine
