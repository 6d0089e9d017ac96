#pragma once

#include <istream>
#include <memory>
#include <string>

#include "platform/engine/core/math.h"

namespace engine {
class SceneObject;
}
class LogExpectations;

/// Plays an automation script: one command a line, `#` starts a comment. It drives
/// the simulated clock itself, one 60 Hz frame at a time, and feeds the pointer
/// and keys as a child's finger would: a named object is touched only where a child could
/// touch it (active, visible, on screen and on top there).
class ScriptRunner {
 public:
  ScriptRunner();
  ~ScriptRunner();

  /// Reads the whole script, then runs every line; false at the first command that fails,
  /// reported once as an error log line "script line N: COMMAND: why".
  bool Run(std::istream& script);
  /// True once a `quit` command ran.
  bool QuitRequested() const { return quit_; }

  /// How long one frame is (seconds of simulated real time).
  static constexpr double kFrame = 1.0 / 60.0;

 private:
  bool RunLine(const std::string& line, std::string& error);
  void Frames(int count);
  /// A point "X,Y", else the centre of the active object of that name.
  bool PointAt(const std::string& what, engine::Vec2& out, std::string& error) const;
  /// As PointAt, but a named object must be one a finger could touch at its centre.
  bool TouchPoint(const std::string& what, engine::Vec2& out, std::string& error) const;
  engine::SceneObject* Target(const std::string& name, std::string& error) const;
  bool Touchable(const engine::SceneObject& object, engine::Vec2 p, std::string& error) const;
  void PressAt(engine::Vec2 p);
  void MoveTo(engine::Vec2 p);
  void ReleaseAt(engine::Vec2 p);

  engine::Vec2 pointer_;
  bool quit_ = false;
  std::unique_ptr<LogExpectations> expectations_;
};
