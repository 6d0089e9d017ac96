#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/services/analytics_client.h"

class Sticker;

/// The game's play reports: levels, minigame steps, quiz answers, stickers and the ads a
/// child saw. Every event is echoed to the debug log and always sent: the settings of the
/// ads reports do not apply here. Names of levels and stickers go in normalised. Main
/// thread only.
class GAManagerCustom {
 public:
  static GAManagerCustom* Instance();

  /// An asset name as it appears in event names: spaces become "_", letters lower case.
  static std::string NormalizedName(std::string_view assetName);

  /// The analytics service's level-start name, "_" and the level.
  void TrackStartLevel(std::string_view currentLevel);
  /// currentSession: the number of minigames finished so far in the level.
  void TrackSession(std::string_view currentLevel, int currentSession);
  void TrackPlaySession(int sessionOrder);
  /// A step reported by the minigame currentSession (1 = the first) of the level.
  void TrackSessionStep(std::string_view currentLevel, int currentSession, int stepFinished);
  void TrackAnswerTheQuestion(std::string_view currentLevel, bool isWin);
  void TrackUnlockedSticker(const Sticker& sticker);
  /// A new sticker copy placed on a board.
  void TrackUseSticker(const Sticker& sticker);
  /// Stickers placed while the sticker book was open.
  void TrackAverageStickerUsed(int stickerQuantity);
  void TrackInternAds();
  void TrackRewardAds();
  void TrackRewardInter();
  void TrackLevel(int order);

  void LogEvent(std::string_view name, std::span<const services::EventParameter> parameters);
  /// One parameter, or none without one.
  void LogEvent(std::string_view name, const std::optional<services::EventParameter>& parameter);
  void SetUserProperties(std::string_view name, std::string_view property);
};
