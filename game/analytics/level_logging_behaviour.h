#pragma once

#include <string>

#include "platform/engine/core/component.h"

/// Reports the level being played in the gameplay scene: its start, each finished
/// minigame, each step a minigame reports and the quiz result. Lives as long as the scene,
/// so a restart or the next level counts from the start again.
class LevelLoggingBehaviour : public engine::Component {
 public:
  /// The level's asset name, taken from the session when created.
  std::string currentLevel;
  /// Minigames finished in this level.
  int finishedSession = 0;
  /// The minigame being played (1 = the first).
  int currentSession = 1;

  void OnCreate() override;
  void OnStart() override;

  void TrackFinishSession();
  void TrackSessionStep(int stepFinished);
  void TrackQuizGame(bool isWinQuizGame);
};
