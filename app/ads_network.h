#pragma once

/// Sets the ads SDK up for this run before the game first asks it for anything: its clock
/// (stepped by the frames in a headless run, the steady clock in a window), the local
/// network's settings and creatives from the content ("Local ad network"), and the
/// record's ads.jsonl.
class AdsNetwork {
 public:
  static constexpr const char* SettingsName = "Local ad network";

  static void Start(bool headless);
  /// Stops the SDK's worker before the world goes.
  static void Stop();
};
