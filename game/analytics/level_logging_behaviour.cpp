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
  GameManager::OnFinishPointAndClick.Add(this, &LevelLoggingBehaviour::TrackFinishSession);
  GameManager::OnFinishColorImage.Add(this, &LevelLoggingBehaviour::TrackFinishSession);
  GameManager::OnFinishJigsaw.Add(this, &LevelLoggingBehaviour::TrackFinishSession);
  GameManager::OnFinishQuiz.Add(this, &LevelLoggingBehaviour::TrackFinishSession);
  GameManager::OnPlayerFinishAnyStep.Add(this, &LevelLoggingBehaviour::TrackSessionStep);
  GameManager::OnFinishAnswerQuiz.Add(this, &LevelLoggingBehaviour::TrackQuizGame);
}

void LevelLoggingBehaviour::OnStart() {
  GAManagerCustom::Instance()->TrackStartLevel(currentLevel);
}

void LevelLoggingBehaviour::OnDestroy() {
  GameManager::OnFinishPointAndClick.Remove(this, &LevelLoggingBehaviour::TrackFinishSession);
  GameManager::OnFinishColorImage.Remove(this, &LevelLoggingBehaviour::TrackFinishSession);
  GameManager::OnFinishJigsaw.Remove(this, &LevelLoggingBehaviour::TrackFinishSession);
  GameManager::OnFinishQuiz.Remove(this, &LevelLoggingBehaviour::TrackFinishSession);
  GameManager::OnPlayerFinishAnyStep.Remove(this, &LevelLoggingBehaviour::TrackSessionStep);
  GameManager::OnFinishAnswerQuiz.Remove(this, &LevelLoggingBehaviour::TrackQuizGame);
}

void LevelLoggingBehaviour::TrackFinishSession() {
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
