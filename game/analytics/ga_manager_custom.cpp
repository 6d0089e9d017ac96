/*
 * Builds the names of gameplay events from levels, counters and stickers, then echoes and sends
 * them. Values travel inside the name, not as parameters, so a new level or number makes a new
 * event name. The Track methods pass std::nullopt to the optional overload of LogEvent, which
 * hands an empty span to the overload that does the work.
 */
#include "game/analytics/ga_manager_custom.h"

#include <cctype>

#include "game/analytics/analytics_service.h"
#include "game/analytics/ga_manager.h"
#include "game/core/sticker.h"
#include "platform/engine/core/log.h"

namespace {

// Shared by TrackSession and TrackSessionStep so both names begin alike: level "Farm 1" gives
// "play_level_farm_1_session_".
std::string LevelEventPrefix(std::string_view level) {
  return "play_level_" + GAManagerCustom::NormalizedName(level) + "_session_";
}

}  // namespace

GAManagerCustom* GAManagerCustom::Instance() {
  // Constructed on the first call and kept until the process exits, so the pointer is never null.
  static GAManagerCustom instance;
  return &instance;
}

std::string GAManagerCustom::NormalizedName(std::string_view assetName) {
  std::string name(assetName);
  for (char& c : name) {
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold. Just the space character is replaced, one for
    // one, so two spaces become two underscores.
    c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

void GAManagerCustom::TrackStartLevel(std::string_view currentLevel) {
  LogEvent(std::string(services::kLevelStartEventName) + "_" + NormalizedName(currentLevel), std::nullopt);
}

void GAManagerCustom::TrackSession(std::string_view currentLevel, int currentSession) {
  LogEvent(LevelEventPrefix(currentLevel) + std::to_string(currentSession), std::nullopt);
}

void GAManagerCustom::TrackPlaySession(int sessionOrder) {
  LogEvent("play_session_" + std::to_string(sessionOrder), std::nullopt);
}

void GAManagerCustom::TrackSessionStep(std::string_view currentLevel, int currentSession, int stepFinished) {
  // Level "Farm 1", session 2, step 3 gives "play_level_farm_1_session_2_3"; without the step it
  // would equal the name TrackSession sends.
  LogEvent(
      LevelEventPrefix(currentLevel) + std::to_string(currentSession) + "_" + std::to_string(stepFinished),
      std::nullopt);
}

void GAManagerCustom::TrackAnswerTheQuestion(std::string_view currentLevel, bool isWin) {
  LogEvent("answer_question_" + NormalizedName(currentLevel) + (isWin ? "_correct" : "_wrong"), std::nullopt);
}

void GAManagerCustom::TrackUnlockedSticker(const Sticker& sticker) {
  LogEvent("get_sticker_" + NormalizedName(sticker.name), std::nullopt);
}

void GAManagerCustom::TrackUseSticker(const Sticker& sticker) {
  LogEvent("use_sticker_" + NormalizedName(sticker.name), std::nullopt);
}

void GAManagerCustom::TrackAverageStickerUsed(int stickerQuantity) {
  LogEvent("use_count_sticker_" + std::to_string(stickerQuantity), std::nullopt);
}

void GAManagerCustom::TrackInternAds() {
  LogEvent("show_intern_ads", std::nullopt);
}

void GAManagerCustom::TrackRewardAds() {
  LogEvent("show_reward_ads", std::nullopt);
}

void GAManagerCustom::TrackRewardInter() {
  LogEvent("show_reward_inter", std::nullopt);
}

void GAManagerCustom::TrackLevel(int order) {
  LogEvent("level_" + std::to_string(order), std::nullopt);
}

void GAManagerCustom::LogEvent(std::string_view name, std::span<const services::EventParameter> parameters) {
  engine::Log::Debug(std::string(JVT::FirebaseLib::FA::GAManager::kEventEcho) + std::string(name));
  AnalyticsService::Get().LogEvent(name, parameters);
}

void GAManagerCustom::LogEvent(std::string_view name,
                               const std::optional<services::EventParameter>& parameter) {
  if (parameter) {
    LogEvent(name, std::span(&*parameter, 1));
  } else {
    LogEvent(name, std::span<const services::EventParameter>());
  }
}

// Unlike events, properties are sent without a debug echo.
void GAManagerCustom::SetUserProperties(std::string_view name, std::string_view property) {
  AnalyticsService::Get().SetUserProperty(name, property);
}
