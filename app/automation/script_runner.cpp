/*
 * Plays an automation script against the running game. Run reads all lines, starts listening for
 * the texts of expect-log, then gives the lines to RunLine one by one until one fails or quit is
 * met. Pointer, key and pause commands feed the engine and step the main loop, so the game has had
 * a frame to react before the next line; dump and the expect commands look at the present state
 * without stepping. A failing helper returns false with its reason in error, and Run logs it.
 */
#include "app/automation/script_runner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/automation/log_expectations.h"
#include "app/automation/object_probe.h"
#include "app/record.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/storage/prefs.h"
#include "platform/services/reachability.h"

using namespace engine;

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// stod alone would take "5x" as 5; comparing the characters used with the length refuses it. Text
// with no number, or one out of range, throws and also gives false.
bool ParseNumber(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// As people write it: "within 1 s", "within 0.25 s".
std::string Seconds(double seconds) {
  std::ostringstream text;
  // A stream leaves out trailing zeros, where std::to_string would print 30.000000.
  text << seconds << " s";
  return text.str();
}

// A line's words, its comment left out.
std::vector<std::string> WordsOf(const std::string& line) {
  return Split(line.substr(0, line.find('#')));
}

std::string CommandOf(const std::string& line) {
  std::vector<std::string> words = WordsOf(line);
  return words.empty() ? std::string() : words.front();
}

// Names and texts may contain spaces ("Main Camera"): every word from `from` on.
std::string Joined(const std::vector<std::string>& words, size_t from) {
  std::string joined;
  // The space goes only between words, so a run of spaces in the script comes out as one.
  for (size_t i = from; i < words.size(); ++i) joined += (i > from ? " " : "") + words[i];
  return joined;
}

// What the script's expect-log lines look for, known before it starts.
std::vector<std::string> ExpectedLogTexts(const std::vector<std::string>& lines) {
  std::vector<std::string> texts;
  for (const std::string& line : lines) {
    std::vector<std::string> words = WordsOf(line);
    // The text has to be put together just as expect-log does in RunLine, from word 1 on, because
    // Seen compares it for equality.
    if (words.size() >= 2 && words[0] == "expect-log") texts.push_back(Joined(words, 1));
  }
  return texts;
}

// The formats a KIND word names: one, or all four for "all".
std::vector<ads_sdk::AdFormat> AdFormats(const std::string& kind) {
  if (kind == "all")
    return {ads_sdk::AdFormat::Banner, ads_sdk::AdFormat::Interstitial, ads_sdk::AdFormat::Rewarded,
            ads_sdk::AdFormat::AppOpen};
  if (std::optional<ads_sdk::AdFormat> format = ads_sdk::FormatNamed(kind)) return {*format};
  return {};
}

int FramesFor(double seconds) {
  // Rounds to the nearest whole frame, so less than half a frame gives 0; a negative time also
  // gives 0.
  return std::max(0, static_cast<int>(std::lround(seconds / ScriptRunner::kFrame)));
}

}  // namespace

// Constructor and destructor are defined here, where LogExpectations is a complete type, as
// deleting it through a unique_ptr needs.
ScriptRunner::ScriptRunner() = default;
ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::Run(std::istream& script) {
  // Read whole, so that expect-log knows from the start which texts to watch the log for.
  std::vector<std::string> lines;
  for (std::string line; std::getline(script, line);) lines.push_back(std::move(line));
  // The sink hears only what is logged after this, so it must be in place before the first line
  // runs.
  expectations_ = std::make_unique<LogExpectations>(ExpectedLogTexts(lines));
  std::string error;
  // Checking quit_ before each line skips everything after a quit and still ends in true.
  for (size_t i = 0; i < lines.size() && !quit_; ++i) {
    if (!RunLine(lines[i], error)) {
      // The log shows it on the terminal and keeps it in the record: said once, in both.
      Log::Error("script line " + std::to_string(i + 1) + ": " + CommandOf(lines[i]) + ": " + error);
      return false;
    }
  }
  return true;
}

void ScriptRunner::Frames(int count) {
  // Each step advances by the same kFrame, so a script's seconds are counted in frames and not
  // measured on a real clock.
  for (int i = 0; i < count; ++i) MainLoop::Step(kFrame);
}

// Text with a comma but not two numbers falls through to the lookup by name. Whether the spot can
// be touched is not checked here; TouchPoint does that for objects.
bool ScriptRunner::PointAt(const std::string& what, Vec2& out, std::string& error) const {
  if (size_t comma = what.find(','); comma != std::string::npos) {
    double x = 0, y = 0;
    if (ParseNumber(what.substr(0, comma), x) && ParseNumber(what.substr(comma + 1), y)) {
      out = {static_cast<float>(x), static_cast<float>(y)};
      return true;
    }
  }
  SceneObject* object = World::Find(what);
  if (!object) {
    error = "no active object '" + what + "'";
    return false;
  }
  out = ObjectProbe::ScreenCentre(*object);
  return true;
}

// Uses FindAny where PointAt uses Find, so an inactive object is found too and Touchable can say
// that it is inactive.
SceneObject* ScriptRunner::Target(const std::string& name, std::string& error) const {
  SceneObject* object = World::FindAny(name);
  if (!object) error = "no object '" + name + "'";
  return object;
}

bool ScriptRunner::Touchable(const SceneObject& object, Vec2 p, std::string& error) const {
  if (std::optional<std::string> why = ObjectProbe::WhyUntouchable(object, p)) {
    error = "'" + ObjectProbe::PathOf(object) + "' is " + *why;
    return false;
  }
  return true;
}

// Any comma sends the text to PointAt and skips the touch check: a bare point acts on whatever
// lies there. A name has to pass Touchable at the object's centre.
bool ScriptRunner::TouchPoint(const std::string& what, Vec2& out, std::string& error) const {
  if (what.find(',') != std::string::npos) return PointAt(what, out, error);
  SceneObject* object = Target(what, error);
  if (!object) return false;
  out = ObjectProbe::ScreenCentre(*object);
  return Touchable(*object, out, error);
}

void ScriptRunner::PressAt(Vec2 p) {
  // Remembered because release takes no arguments and lifts the pointer where it last was.
  pointer_ = p;
  Input::FeedPointerDown(p);
  // A frame between down and up lets the game see them apart; a tap therefore takes two frames.
  Frames(1);
}

void ScriptRunner::MoveTo(Vec2 p) {
  pointer_ = p;
  Input::FeedPointerMove(p);
  Frames(1);
}

void ScriptRunner::ReleaseAt(Vec2 p) {
  pointer_ = p;
  Input::FeedPointerUp(p);
  Frames(1);
}

bool ScriptRunner::RunLine(const std::string& raw, std::string& error) {
  // A '#' starts a comment anywhere on the line, even inside a name or an expected text.
  std::string line = raw.substr(0, raw.find('#'));
  std::vector<std::string> w = Split(line);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  auto need = [&](size_t count) {
    if (w.size() >= count + 1) return true;
    error = "needs " + std::to_string(count) + (count == 1 ? " argument" : " arguments");
    return false;
  };
  // Reads w[index] unchecked, so need or a size test has to come before it.
  auto number = [&](size_t index, double& out) {
    if (ParseNumber(w[index], out)) return true;
    error = "'" + w[index] + "' is not a number";
    return false;
  };
  auto rest = [&](size_t from) { return Joined(w, from); };

  if (cmd == "wait") {
    double s = 0;
    if (!need(1) || !number(1, s)) return false;
    Frames(FramesFor(s));
    return true;
  }
  if (cmd == "wait-until") {
    if (!need(1)) return false;
    double timeout = 30;
    // The name is a single word here, since the word after it is the timeout.
    std::string name = w[1];
    if (w.size() >= 3 && !number(2, timeout)) return false;
    // The <= gives one look more than the timeout has frames, so a timeout of 0 still looks once,
    // and an object already there passes without a step.
    for (int i = 0; i <= FramesFor(timeout); ++i) {
      if (World::Find(name)) return true;
      Frames(1);
    }
    error = "'" + name + "' did not appear within " + Seconds(timeout);
    return false;
  }
  if (cmd == "tap" || cmd == "tap-at") {
    Vec2 p;
    if (cmd == "tap") {
      if (!need(1) || !TouchPoint(rest(1), p, error)) return false;
    } else {
      double x = 0, y = 0;
      if (!need(2) || !number(1, x) || !number(2, y)) return false;
      p = {static_cast<float>(x), static_cast<float>(y)};
    }
    PressAt(p);
    ReleaseAt(p);
    return true;
  }
  if (cmd == "press") {
    Vec2 p;
    if (!need(1)) return false;
    // Two or more words after press must be coordinates; a single word is an object's name or
    // "x,y".
    if (w.size() >= 3) {
      double x = 0, y = 0;
      if (!number(1, x) || !number(2, y)) return false;
      p = {static_cast<float>(x), static_cast<float>(y)};
    } else if (!TouchPoint(w[1], p, error)) {
      return false;
    }
    PressAt(p);
    return true;
  }
  if (cmd == "move") {
    double x = 0, y = 0;
    if (!need(2) || !number(1, x) || !number(2, y)) return false;
    MoveTo({static_cast<float>(x), static_cast<float>(y)});
    return true;
  }
  if (cmd == "release") {
    ReleaseAt(pointer_);
    return true;
  }
  if (cmd == "drag") {
    if (!need(2)) return false;
    Vec2 from, to;
    // The start must be touchable, while a named end need only be active. Both ends and the
    // duration are settled before PressAt, so a bad line does not leave the pointer down.
    if (!TouchPoint(w[1], from, error) || !PointAt(w[2], to, error)) return false;
    double seconds = 0.5;
    if (w.size() >= 4 && !number(3, seconds)) return false;
    PressAt(from);
    // At least one move, so that even a drag of 0 seconds gets to its end.
    int steps = std::max(1, FramesFor(seconds));
    // Counts from 1 because PressAt is already at the start: four steps from x 0 to 100 go to 25,
    // 50, 75 and 100.
    for (int i = 1; i <= steps; ++i)
      MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    ReleaseAt(to);
    return true;
  }
  if (cmd == "rub") {
    if (!need(1)) return false;
    double seconds = 2;
    std::string name = w[1];
    if (w.size() >= 3 && !number(2, seconds)) return false;
    SceneObject* object = Target(name, error);
    if (!object) return false;
    // Measured once, so the path does not follow an object that moves while it is rubbed.
    Rect r = ObjectProbe::ScreenRect(*object);
    // Zig-zag rows from the top down, then back up between them, so the whole rectangle is covered.
    const int rows = 8;
    std::vector<Vec2> path;
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < rows; ++i) {
        // Pass 0 takes the middles of 8 equal bands and pass 1 the 8 inner lines of a division
        // into 9. For a height of 720 the first goes down from 45 to 675 in steps of 90, the
        // second up from 640 to 80 in steps of 80.
        float t = (static_cast<float>(i) + (pass ? 1.0f : 0.5f)) / static_cast<float>(rows + (pass ? 1 : 0));
        float y = r.y + r.height * (pass ? 1 - t : t);
        // The direction changes with each row within a pass, so the next row starts on the side
        // where the last one ended.
        bool leftToRight = (i + pass) % 2 == 0;
        // Stays 4% of the width inside each side: for a width of 200, from 8 to 192.
        path.push_back({leftToRight ? r.x + r.width * 0.04f : r.xMax() - r.width * 0.04f, y});
        path.push_back({leftToRight ? r.xMax() - r.width * 0.04f : r.x + r.width * 0.04f, y});
      }
    }
    // Only the first point is checked, as that is where the pointer goes down.
    if (!Touchable(*object, path.front(), error)) return false;
    // The path has 2 x 8 x 2 = 32 points and so 31 stretches. With at least 32 steps no move
    // covers more than one stretch, however short the time given.
    int steps = std::max(static_cast<int>(path.size()), FramesFor(seconds));
    PressAt(path.front());
    for (int i = 1; i <= steps; ++i) {
      // Places the step on a scale from 0 to 31, where the whole part is the stretch and the rest
      // the way along it: 2.25 lies a quarter of the way from path[2] to path[3].
      float along = static_cast<float>(i) / static_cast<float>(steps) * static_cast<float>(path.size() - 1);
      // On the last step along is 31, which has no point after it; capping k at 30 makes f 1 and
      // lands on path[31].
      size_t k = std::min(path.size() - 2, static_cast<size_t>(along));
      float f = along - static_cast<float>(k);
      MoveTo(path[k] + (path[k + 1] - path[k]) * f);
    }
    ReleaseAt(path.back());
    return true;
  }
  if (cmd == "key") {
    if (!need(1)) return false;
    Input::FeedKey(w[1]);
    Frames(1);
    return true;
  }
  if (cmd == "app-pause" || cmd == "app-resume") {
    World::AppPause(cmd == "app-pause");
    Frames(1);
    return true;
  }
  if (cmd == "network") {
    if (!need(1) || (w[1] != "on" && w[1] != "off")) {
      error = "takes on or off";
      return false;
    }
    services::Reachability::SetOverride(w[1] == "on");
    return true;
  }
  if (cmd == "ads") {
    // ads fill KIND on|off, ads fail-next KIND load|show, ads latency KIND SECONDS
    const std::string usage =
        "takes fill KIND on|off, fail-next KIND load|show or latency KIND SECONDS, with KIND one of "
        "banner, interstitial, rewarded, app-open, all";
    std::vector<ads_sdk::AdFormat> formats =
        w.size() == 4 ? AdFormats(w[2]) : std::vector<ads_sdk::AdFormat>{};
    // Empty stands for a wrong number of words as well as an unknown KIND, so w[1] and w[3] are
    // there once this is passed.
    if (formats.empty()) {
      error = usage;
      return false;
    }
    double seconds = 0;
    if (w[1] == "fill" && (w[3] == "on" || w[3] == "off")) {
      for (ads_sdk::AdFormat format : formats) ads_sdk::MobileAds::SetFill(format, w[3] == "on");
    } else if (w[1] == "fail-next" && (w[3] == "load" || w[3] == "show")) {
      for (ads_sdk::AdFormat format : formats)
        w[3] == "load" ? ads_sdk::MobileAds::FailNextLoad(format) : ads_sdk::MobileAds::FailNextShow(format);
    } else if (w[1] == "latency" && ParseNumber(w[3], seconds) && seconds >= 0) {
      for (ads_sdk::AdFormat format : formats) ads_sdk::MobileAds::SetLatency(format, seconds);
    } else {
      error = usage;
      return false;
    }
    return true;
  }
  if (cmd == "quit") {
    // Ends the loop in Run after this line, and Run returns true, as stopping early is not a
    // failure.
    quit_ = true;
    return true;
  }
  if (cmd == "screenshot") {
    if (!need(1)) return false;
    // Draw the world as it stands now, without moving the clock.
    Renderer::RequestScreenshot(Record::PathOf(w[1]));
    // Rendering comes after the request, so that this frame is the one captured.
    Renderer::RenderFrame();
    return true;
  }
  if (cmd == "dump") {
    if (!need(1)) return false;
    std::string name = rest(1);
    SceneObject* object = World::FindAny(name);
    nlohmann::ordered_json j;
    // A missing object does not fail the script: the dump then holds just the name and found as
    // false.
    if (object) {
      j = ObjectProbe::Describe(*object);
    } else {
      j["path"] = name;
      j["found"] = false;
    }
    // endl flushes, so a program reading the output gets the line at once.
    std::cout << j.dump() << std::endl;
    Record::Dump(j);
    return true;
  }
  if (cmd == "expect-active" || cmd == "expect-inactive") {
    if (!need(1)) return false;
    std::string name = rest(1);
    SceneObject* object = World::FindAny(name);
    // A missing object counts as not active: expect-inactive passes for it, while expect-active
    // fails with "no object".
    bool active = object && object->ActiveInHierarchy();
    if (active == (cmd == "expect-active")) return true;
    error = object ? "'" + name + "' is " + (active ? "active" : "inactive") : "no object '" + name + "'";
    return false;
  }
  if (cmd == "expect-pref") {
    if (!need(2)) return false;
    std::string expected = rest(2);
    std::string actual = Prefs::HasKey(w[1]) ? Prefs::GetString(w[1], "") : "";
    // When the string comes back empty the value is read as an integer, so a stored 5 is compared
    // as "5".
    if (actual.empty() && Prefs::HasKey(w[1])) actual = std::to_string(Prefs::GetInt(w[1], 0));
    // A script can expect this very text to check that a key is not set.
    if (!Prefs::HasKey(w[1])) actual = "(absent)";
    if (actual == expected) return true;
    error = "pref '" + w[1] + "' is " + actual + ", not " + expected;
    return false;
  }
  if (cmd == "expect-log") {
    if (!need(1)) return false;
    std::string text = rest(1);
    // Looks once, without waiting, at the lines logged since Run began; a text that comes later
    // needs a wait before this line.
    if (expectations_->Seen(text)) return true;
    error = "no log line contains '" + text + "'";
    return false;
  }
  // Each branch above returns, so only a word that matches none of them gets here.
  error = "no such command";
  return false;
}
