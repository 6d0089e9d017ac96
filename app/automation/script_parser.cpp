/*
 * Turns one script line into a ScriptCommand without running it or looking at the scene. Parse
 * cuts off the comment, splits the rest into Words, finds the kind in Commands and lets
 * ReadArguments fill the fields that kind uses. The readers report a misfit by returning false
 * with the reason in a string, which Parse wraps in a Failure. Object names stay plain text in the
 * result.
 */
#include "app/automation/script_parser.h"

#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

using JVT::Common::Expected;
using JVT::Common::Failure;
using Kind = ScriptCommand::Kind;

namespace {

// The whole text has to be a number: "1.5s" uses 3 of its 4 characters and is refused, though out
// already holds 1.5 by then. stod throws when there is no number or it is out of range, and the
// catch turns that into false.
bool ParseNumber(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// Only two numbers around the first comma make a point. "10,20" is one, while "a,b" stays a name
// and so does "10,20,30", whose second half "20,30" is not a number.
ScriptTarget Target(const std::string& what) {
  if (size_t comma = what.find(','); comma != std::string::npos) {
    double x = 0, y = 0;
    if (ParseNumber(what.substr(0, comma), x) && ParseNumber(what.substr(comma + 1), y)) {
      return {true, {static_cast<float>(x), static_cast<float>(y)}, {}};
    }
  }
  return {false, {}, what};
}

/// The words of one line, and the checks every command makes of them.
class Words {
 public:
  // Reading with >> treats a run of white space as one gap, so no word is ever empty.
  explicit Words(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
  }

  bool Empty() const { return words.empty(); }
  size_t Size() const { return words.size(); }
  const std::string& operator[](size_t index) const { return words[index]; }

  // The count leaves out the command word, hence the + 1. It is a minimum: further words do not
  // make it fail.
  bool Need(size_t count, std::string& error) const {
    if (words.size() >= count + 1) return true;
    error = "needs " + std::to_string(count) + (count == 1 ? " argument" : " arguments");
    return false;
  }

  // Reads words[index] unchecked, so the caller first makes sure through Need or Size that the
  // word is there.
  bool Number(size_t index, double& out, std::string& error) const {
    if (ParseNumber(words[index], out)) return true;
    error = "'" + words[index] + "' is not a number";
    return false;
  }

  // Uses the words at index and index + 1, and sets out only once both have been read as numbers.
  bool Point(size_t index, ScriptTarget& out, std::string& error) const {
    double x = 0, y = 0;
    if (!Number(index, x, error) || !Number(index + 1, y, error)) return false;
    out = {true, {static_cast<float>(x), static_cast<float>(y)}, {}};
    return true;
  }

  /// Everything from the word at `from` on, one space between words.
  std::string Rest(size_t from) const {
    std::string joined;
    for (size_t i = from; i < words.size(); ++i) joined += (i > from ? " " : "") + words[i];
    return joined;
  }

 private:
  std::vector<std::string> words;
};

// Built on the first call and shared from then on. tap and tap-at map to one kind, and
// ReadArguments tells them apart by the word itself.
const std::map<std::string, Kind, std::less<>>& Commands() {
  static const std::map<std::string, Kind, std::less<>> commands{
      {"wait", Kind::Wait},
      {"wait-until", Kind::WaitUntil},
      {"tap", Kind::Tap},
      {"tap-at", Kind::Tap},
      {"press", Kind::Press},
      {"move", Kind::Move},
      {"release", Kind::Release},
      {"drag", Kind::Drag},
      {"rub", Kind::Rub},
      {"key", Kind::Key},
      {"app-pause", Kind::AppPause},
      {"app-resume", Kind::AppResume},
      {"network", Kind::Network},
      {"ads", Kind::Ads},
      {"quit", Kind::Quit},
      {"screenshot", Kind::Screenshot},
      {"dump", Kind::Dump},
      {"expect-active", Kind::ExpectActive},
      {"expect-inactive", Kind::ExpectInactive},
      {"expect-pref", Kind::ExpectPref},
      {"expect-log", Kind::ExpectLog},
  };
  return commands;
}

// A trailing number, when there is one, overrides the default.
bool OptionalSeconds(const Words& w, size_t index, double byDefault, ScriptCommand& c, std::string& e) {
  // Set before the test, so a line without the number keeps the default; a word that is there but
  // is no number fails the command.
  c.seconds = byDefault;
  return w.Size() <= index || w.Number(index, c.seconds, e);
}

// The formats a KIND word names: one, or all four for "all".
std::vector<ads_sdk::AdFormat> AdFormats(const std::string& kind) {
  if (kind == "all")
    return {ads_sdk::AdFormat::Banner, ads_sdk::AdFormat::Interstitial, ads_sdk::AdFormat::Rewarded,
            ads_sdk::AdFormat::AppOpen};
  // An unknown KIND ends as an empty list, which ReadAds takes as a misfit.
  if (std::optional<ads_sdk::AdFormat> format = ads_sdk::FormatNamed(kind)) return {*format};
  return {};
}

// ads fill KIND on|off, ads fail-next KIND load|show, ads latency KIND SECONDS
bool ReadAds(const Words& w, ScriptCommand& c, std::string& e) {
  using Change = ScriptCommand::AdsChange;
  // Any other number of words leaves formats empty, so this test also guards the reads of w[1] and
  // w[3] below.
  if (w.Size() == 4) c.formats = AdFormats(w[2]);
  if (!c.formats.empty()) {
    const std::string& how = w[3];
    if (w[1] == "fill" && (how == "on" || how == "off")) {
      c.adsChange = Change::Fill;
      c.on = how == "on";
      return true;
    }
    if (w[1] == "fail-next" && (how == "load" || how == "show")) {
      c.adsChange = how == "load" ? Change::FailNextLoad : Change::FailNextShow;
      return true;
    }
    // Uses ParseNumber, not Number, so that a bad latency gets the same usage text as the other
    // misfits. Zero is allowed, a negative value is not.
    if (w[1] == "latency" && ParseNumber(how, c.seconds) && c.seconds >= 0) {
      c.adsChange = Change::Latency;
      return true;
    }
  }
  e = "takes fill KIND on|off, fail-next KIND load|show or latency KIND SECONDS, with KIND one of "
      "banner, interstitial, rewarded, app-open, all";
  return false;
}

// Fills command from the words after the command's own; false, with error, when they do not fit.
bool ReadArguments(const Words& w, ScriptCommand& c, std::string& e) {
  // Where Need and a reading call are joined with &&, Need comes first because the reading call
  // indexes the words without a check.
  switch (c.kind) {
    case Kind::Nothing:
    case Kind::Release:
    case Kind::AppPause:
    case Kind::AppResume:
    case Kind::Quit:
      return true;
    case Kind::Wait:
      return w.Need(1, e) && w.Number(1, c.seconds, e);
    case Kind::WaitUntil:
      if (!w.Need(1, e)) return false;
      c.name = w[1];
      return OptionalSeconds(w, 2, 30, c, e);
    case Kind::Tap:
      if (w[0] == "tap-at") return w.Need(2, e) && w.Point(1, c.from, e);
      if (!w.Need(1, e)) return false;
      // The name is the last thing on the line, so it may hold spaces: "tap Main Camera" aims at
      // "Main Camera".
      c.from = Target(w.Rest(1));
      return true;
    case Kind::Press:
      if (!w.Need(1, e)) return false;
      // Two or more words after press are read as coordinates, so a name must be a single word
      // here: "press Main Camera" fails with "'Main' is not a number".
      if (w.Size() >= 3) return w.Point(1, c.from, e);
      c.from = Target(w[1]);
      return true;
    case Kind::Move:
      return w.Need(2, e) && w.Point(1, c.from, e);
    case Kind::Drag:
      if (!w.Need(2, e)) return false;
      // Each end is one word, because a second end and perhaps a duration follow.
      c.from = Target(w[1]);
      c.to = Target(w[2]);
      return OptionalSeconds(w, 3, 0.5, c, e);
    case Kind::Rub:
      if (!w.Need(1, e)) return false;
      c.name = w[1];
      return OptionalSeconds(w, 2, 2, c, e);
    case Kind::Key:
    case Kind::Screenshot:
      if (!w.Need(1, e)) return false;
      c.name = w[1];
      return true;
    case Kind::Network:
      if (w.Size() < 2 || (w[1] != "on" && w[1] != "off")) {
        e = "takes on or off";
        return false;
      }
      c.on = w[1] == "on";
      return true;
    case Kind::Ads:
      return ReadAds(w, c, e);
    case Kind::Dump:
    case Kind::ExpectActive:
    case Kind::ExpectInactive:
      if (!w.Need(1, e)) return false;
      c.name = w.Rest(1);
      return true;
    case Kind::ExpectPref:
      if (!w.Need(2, e)) return false;
      c.name = w[1];
      // The key is one word and the expected value is all the rest, spaces included.
      c.text = w.Rest(2);
      return true;
    case Kind::ExpectLog:
      if (!w.Need(1, e)) return false;
      c.text = w.Rest(1);
      return true;
  }
  return true;
}

}  // namespace

Expected<ScriptCommand> ScriptParser::Parse(const std::string& line) {
  // Without a '#', find gives npos and substr keeps the whole line.
  const Words words(line.substr(0, line.find('#')));
  ScriptCommand command;
  // The untouched command has kind Nothing, so a blank line is a success that does nothing.
  if (words.Empty()) return command;
  auto found = Commands().find(words[0]);
  if (found == Commands().end()) return Failure{"no such command"};
  command.kind = found->second;
  std::string error;
  if (!ReadArguments(words, command, error)) return Failure{error};
  return command;
}

// The word is not looked up in Commands, so an unknown one comes back as it was written.
std::string ScriptParser::CommandWord(const std::string& line) {
  const Words words(line.substr(0, line.find('#')));
  return words.Empty() ? std::string() : words[0];
}
