/*
 * Listens to GameManager's events and forwards them as play reports for one level. OnCreate reads
 * the level name and subscribes, OnStart reports the level start, and the handlers then report
 * finished minigames, steps and quiz answers under that name.
 */
#include "game/analytics/level_logging_behaviour.h"

#include "game/analytics/ga_manager_custom.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "platform/engine/core/log.h"

void LevelLoggingBehaviour::OnCreate() {
  const GameManager* session = GameManager::Instance();
  if (session && session->currentLevel) {
    currentLevel = session->currentLevel->name;
  } else {
    engine::Log::Warning(
        "LevelLoggingBehaviour: no level was chosen; the level's reports carry an empty name");
  }
  Listen(GameManager::OnFinishPointAndClick, &LevelLoggingBehaviour::TrackFinishSession);
  Listen(GameManager::OnFinishColorImage, &LevelLoggingBehaviour::TrackFinishSession);
  Listen(GameManager::OnFinishJigsaw, &LevelLoggingBehaviour::TrackFinishSession);
  // OnFinishQuiz counts as a finished minigame like the other three; the right-or-wrong result
  // arrives separately through OnFinishAnswerQuiz below.
  Listen(GameManager::OnFinishQuiz, &LevelLoggingBehaviour::TrackFinishSession);
  Listen(GameManager::OnPlayerFinishAnyStep, &LevelLoggingBehaviour::TrackSessionStep);
  Listen(GameManager::OnFinishAnswerQuiz, &LevelLoggingBehaviour::TrackQuizGame);
}

void LevelLoggingBehaviour::OnStart() {
  GAManagerCustom::Instance()->TrackStartLevel(currentLevel);
}

void LevelLoggingBehaviour::TrackFinishSession() {
  // Raised before reporting, so the count includes the minigame just finished; currentSession
  // moves along so that later steps carry the next number.
  ++finishedSession;
  ++currentSession;
  GAManagerCustom::Instance()->TrackSession(currentLevel, finishedSession);
  GAManagerCustom::Instance()->TrackPlaySession(finishedSession);
}

void LevelLoggingBehaviour::TrackSessionStep(int stepFinished) {
  GAManagerCustom::Instance()->TrackSessionStep(currentLevel, currentSession, stepFinished);
}

void LevelLoggingBehaviour::TrackQuizGame(bool isWinQuizGame) {
  GAManagerCustom::Instance()->TrackAnswerTheQuestion(currentLevel, isWinQuizGame);
}
