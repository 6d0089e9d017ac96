#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"

/// Plays an automation script: one command a line, `#` starts a comment. It drives
/// the simulated clock itself, one 60 Hz frame at a time, and feeds the pointer
/// and keys as a child's finger would.
class ScriptRunner {
 public:
  /// Runs every line; false at the first command that fails, reported once as an error log
  /// line "script line N: COMMAND: why".
  bool Run(std::istream& script);
  /// Runs one command line; false when it fails, with the reason in `error`.
  bool RunLine(const std::string& line, std::string& error);
  /// True once a `quit` command ran.
  bool QuitRequested() const { return quit_; }

  /// How long one frame is (seconds of simulated real time).
  static constexpr double kFrame = 1.0 / 60.0;

 private:
  void Frames(int count);
  bool PointAt(const std::string& what, engine::Vec2& out, std::string& error) const;
  void PressAt(engine::Vec2 p);
  void MoveTo(engine::Vec2 p);
  void ReleaseAt(engine::Vec2 p);

  engine::Vec2 pointer_;
  bool quit_ = false;
  int lineNumber_ = 0;
};
