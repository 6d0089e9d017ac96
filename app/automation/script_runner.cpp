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
using JVT::Common::Expected;

namespace {

// As people write it: "within 1 s", "within 0.25 s".
std::string Seconds(double seconds) {
  std::ostringstream text;
  text << seconds << " s";
  return text.str();
}

int FramesFor(double seconds) {
  return std::max(0, static_cast<int>(std::lround(seconds / ScriptRunner::kFrame)));
}

// What the script's expect-log lines look for, known before it starts.
std::vector<std::string> ExpectedLogTexts(const std::vector<Expected<ScriptCommand>>& commands) {
  std::vector<std::string> texts;
  for (const Expected<ScriptCommand>& command : commands) {
    if (command && command->kind == ScriptCommand::Kind::ExpectLog) texts.push_back(command->text);
  }
  return texts;
}

}  // namespace

ScriptRunner::ScriptRunner() = default;
ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::Run(std::istream& script) {
  // Read whole, so that expect-log knows from the start which texts to watch the log for; a
  // line that does not read fails only when its turn comes, after the lines before it ran.
  std::vector<std::string> lines;
  std::vector<Expected<ScriptCommand>> commands;
  for (std::string line; std::getline(script, line);) {
    commands.push_back(ScriptParser::Parse(line));
    lines.push_back(std::move(line));
  }
  expectations_ = std::make_unique<LogExpectations>(ExpectedLogTexts(commands));
  std::string error;
  for (size_t i = 0; i < commands.size() && !quit_; ++i) {
    bool ran = commands[i] && RunCommand(*commands[i], error);
    if (!ran) {
      if (!commands[i]) error = commands[i].Error();
      // The log shows it on the terminal and keeps it in the record: said once, in both.
      Log::Error("script line " + std::to_string(i + 1) + ": " + ScriptParser::CommandWord(lines[i]) + ": " +
                 error);
      return false;
    }
  }
  return true;
}

void ScriptRunner::Frames(int count) {
  for (int i = 0; i < count; ++i) MainLoop::Step(kFrame);
}

bool ScriptRunner::PointAt(const ScriptTarget& target, Vec2& out, std::string& error) const {
  if (target.isPoint) {
    out = target.point;
    return true;
  }
  SceneObject* object = World::Find(target.name);
  if (!object) {
    error = "no active object '" + target.name + "'";
    return false;
  }
  out = ObjectProbe::ScreenCentre(*object);
  return true;
}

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

bool ScriptRunner::TouchPoint(const ScriptTarget& target, Vec2& out, std::string& error) const {
  if (target.isPoint) return PointAt(target, out, error);
  SceneObject* object = Target(target.name, error);
  if (!object) return false;
  out = ObjectProbe::ScreenCentre(*object);
  return Touchable(*object, out, error);
}

void ScriptRunner::PressAt(Vec2 p) {
  pointer_ = p;
  Input::FeedPointerDown(p);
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

bool ScriptRunner::RunCommand(const ScriptCommand& command, std::string& error) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Nothing:
      return true;
    case Kind::Wait:
      Frames(FramesFor(command.seconds));
      return true;
    case Kind::WaitUntil:
      for (int i = 0; i <= FramesFor(command.seconds); ++i) {
        if (World::Find(command.name)) return true;
        Frames(1);
      }
      error = "'" + command.name + "' did not appear within " + Seconds(command.seconds);
      return false;
    case Kind::Tap: {
      Vec2 p;
      if (!TouchPoint(command.from, p, error)) return false;
      PressAt(p);
      ReleaseAt(p);
      return true;
    }
    case Kind::Press: {
      Vec2 p;
      if (!TouchPoint(command.from, p, error)) return false;
      PressAt(p);
      return true;
    }
    case Kind::Move:
      MoveTo(command.from.point);
      return true;
    case Kind::Release:
      ReleaseAt(pointer_);
      return true;
    case Kind::Drag:
      return Drag(command, error);
    case Kind::Rub:
      return Rub(command, error);
    case Kind::Key:
      Input::FeedKey(command.name);
      Frames(1);
      return true;
    case Kind::AppPause:
    case Kind::AppResume:
      World::AppPause(command.kind == Kind::AppPause);
      Frames(1);
      return true;
    case Kind::Network:
      services::Reachability::SetOverride(command.on);
      return true;
    case Kind::Ads:
      ChangeAds(command);
      return true;
    case Kind::Quit:
      quit_ = true;
      return true;
    case Kind::Screenshot:
      // Draw the world as it stands now, without moving the clock.
      Renderer::RequestScreenshot(Record::PathOf(command.name));
      Renderer::RenderFrame();
      return true;
    case Kind::Dump:
      Dump(command.name);
      return true;
    case Kind::ExpectActive:
    case Kind::ExpectInactive:
      return ExpectActive(command.name, command.kind == Kind::ExpectActive, error);
    case Kind::ExpectPref:
      return ExpectPref(command.name, command.text, error);
    case Kind::ExpectLog:
      if (expectations_->Seen(command.text)) return true;
      error = "no log line contains '" + command.text + "'";
      return false;
  }
  return true;
}

bool ScriptRunner::Drag(const ScriptCommand& command, std::string& error) {
  Vec2 from, to;
  if (!TouchPoint(command.from, from, error) || !PointAt(command.to, to, error)) return false;
  PressAt(from);
  int steps = std::max(1, FramesFor(command.seconds));
  for (int i = 1; i <= steps; ++i)
    MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  ReleaseAt(to);
  return true;
}

bool ScriptRunner::Rub(const ScriptCommand& command, std::string& error) {
  SceneObject* object = Target(command.name, error);
  if (!object) return false;
  Rect r = ObjectProbe::ScreenRect(*object);
  // Zig-zag rows from the top down, then back up between them, so the whole rectangle is covered.
  const int rows = 8;
  std::vector<Vec2> path;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < rows; ++i) {
      float t = (static_cast<float>(i) + (pass ? 1.0f : 0.5f)) / static_cast<float>(rows + (pass ? 1 : 0));
      float y = r.y + r.height * (pass ? 1 - t : t);
      bool leftToRight = (i + pass) % 2 == 0;
      path.push_back({leftToRight ? r.x + r.width * 0.04f : r.xMax() - r.width * 0.04f, y});
      path.push_back({leftToRight ? r.xMax() - r.width * 0.04f : r.x + r.width * 0.04f, y});
    }
  }
  if (!Touchable(*object, path.front(), error)) return false;
  int steps = std::max(static_cast<int>(path.size()), FramesFor(command.seconds));
  PressAt(path.front());
  for (int i = 1; i <= steps; ++i) {
    float along = static_cast<float>(i) / static_cast<float>(steps) * static_cast<float>(path.size() - 1);
    size_t k = std::min(path.size() - 2, static_cast<size_t>(along));
    float f = along - static_cast<float>(k);
    MoveTo(path[k] + (path[k + 1] - path[k]) * f);
  }
  ReleaseAt(path.back());
  return true;
}

void ScriptRunner::ChangeAds(const ScriptCommand& command) {
  using Change = ScriptCommand::AdsChange;
  for (ads_sdk::AdFormat format : command.formats) {
    switch (command.adsChange) {
      case Change::Fill:
        ads_sdk::MobileAds::SetFill(format, command.on);
        break;
      case Change::FailNextLoad:
        ads_sdk::MobileAds::FailNextLoad(format);
        break;
      case Change::FailNextShow:
        ads_sdk::MobileAds::FailNextShow(format);
        break;
      case Change::Latency:
        ads_sdk::MobileAds::SetLatency(format, command.seconds);
        break;
    }
  }
}

void ScriptRunner::Dump(const std::string& name) {
  SceneObject* object = World::FindAny(name);
  nlohmann::ordered_json j;
  if (object) {
    j = ObjectProbe::Describe(*object);
  } else {
    j["path"] = name;
    j["found"] = false;
  }
  std::cout << j.dump() << std::endl;
  Record::Dump(j);
}

bool ScriptRunner::ExpectActive(const std::string& name, bool active, std::string& error) {
  SceneObject* object = World::FindAny(name);
  bool isActive = object && object->ActiveInHierarchy();
  if (isActive == active) return true;
  error = object ? "'" + name + "' is " + (isActive ? "active" : "inactive") : "no object '" + name + "'";
  return false;
}

bool ScriptRunner::ExpectPref(const std::string& key, const std::string& expected, std::string& error) {
  std::string actual = Prefs::HasKey(key) ? Prefs::GetString(key, "") : "";
  if (actual.empty() && Prefs::HasKey(key)) actual = std::to_string(Prefs::GetInt(key, 0));
  if (!Prefs::HasKey(key)) actual = "(absent)";
  if (actual == expected) return true;
  error = "pref '" + key + "' is " + actual + ", not " + expected;
  return false;
}
