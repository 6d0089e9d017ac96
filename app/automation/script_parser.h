#pragma once

#include <string>
#include <vector>

#include "game/common/expected.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/math.h"

/// Where a pointer command acts: screen pixels given as "x,y" (or two numbers), else the
/// centre of the object of that name, looked up when the command runs.
struct ScriptTarget {
  bool isPoint = false;
  engine::Vec2 point;
  std::string name;
};

/// One line of an automation script, read but not yet run.
struct ScriptCommand {
  enum class Kind {
    /// A blank or comment line.
    Nothing,
    Wait,
    WaitUntil,
    Tap,
    Press,
    Move,
    Release,
    Drag,
    Rub,
    Key,
    AppPause,
    AppResume,
    Network,
    Ads,
    Quit,
    Screenshot,
    Dump,
    ExpectActive,
    ExpectInactive,
    ExpectPref,
    ExpectLog,
  };

  Kind kind = Kind::Nothing;
  /// Seconds: how long to wait, the wait-until timeout, how long a drag or a rub lasts.
  double seconds = 0;
  /// Tap, press and move act at from; a drag goes from from to to.
  ScriptTarget from, to;
  /// The object, key, screenshot or preference the command names.
  std::string name;
  /// What expect-pref expects and the text expect-log looks for.
  std::string text;
  /// network on (true) or off; ads fill on or off.
  bool on = false;

  /// What an ads command changes for its formats: fill (on), the next load or show failing,
  /// or the latency (seconds).
  enum class AdsChange { Fill, FailNextLoad, FailNextShow, Latency };
  AdsChange adsChange = AdsChange::Fill;
  std::vector<ads_sdk::AdFormat> formats;
};

/// Reads automation script lines: one command a line, words split by white space, `#`
/// starts a comment. Names may contain spaces ("Main Camera") where a command ends with one.
class ScriptParser {
 public:
  /// The command of line, or why it is not one (an unknown command, a missing argument, a
  /// word that should be a number), worded to follow "COMMAND: ".
  static JVT::Common::Expected<ScriptCommand> Parse(const std::string& line);
  /// The command word of line as written; empty for a blank or comment line.
  static std::string CommandWord(const std::string& line);
};
