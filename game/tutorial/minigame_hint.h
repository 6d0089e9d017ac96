#pragma once

#include <functional>
#include <utility>

#include "platform/engine/core/ref.h"

namespace JVT::Tutorial {
class TutorialManager;
}

/// The hint of a minigame that shows it through the tutorial framework: after the level's quiet
/// spell (as long as the in-level hand's, `TutorialController::DefaultWaitTime`, counted from the
/// moment the finger lifts) the framework's pointer shows what to do next. A press sends it away,
/// so a finger held down or a slow drag never sees it; the release starts the next spell. The
/// minigame owns one, says what to show, calls Update every frame and End once it is won or its
/// scene goes (the framework's hints outlive scenes).
class MinigameHint {
 public:
  /// Starts the framework's pointer at what the child should do now.
  using Show = std::function<void(JVT::Tutorial::TutorialManager&)>;

  explicit MinigameHint(Show show) : show(std::move(show)) {}

  /// Hints from now on, the first after a quiet spell. Once only: a hint that ended stays ended.
  void Begin();
  /// What to do has changed: the quiet spell starts again, for the hint shown now. While a finger
  /// is down it waits for the release.
  void Restart();
  /// No more hints: the pointer goes and the framework's quiet spells are its own again.
  void End();
  /// Every frame: a press sends the hint away, a release starts the next spell.
  void Update();
  bool Begun() const { return begun; }

 private:
  Show show;
  /// Set while hints run.
  engine::Ref<JVT::Tutorial::TutorialManager> tutorial;
  bool begun = false;
  // The framework's own waits, given back at the end.
  float frameworkDelayStartTime = 0;
  float frameworkNoReactTime = 0;
};
