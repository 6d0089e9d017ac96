/*
 * Keeps one run's record in a single process-wide state: a folder and its output streams.
 * Record::Open makes the folder, opens the streams and then hangs a sink on the engine log; the
 * other writers turn their argument into one JSON object per line and pass it through WriteLine.
 * Record::Close removes the sink before it closes the streams. A non-empty folder path marks the
 * record as open; without one the same writers can be called and nothing reaches a file.
 */
#include "app/record.h"

#include <mutex>
#include <optional>

#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/log.h"
#include "platform/services/analytics_client.h"

namespace {

struct RecordState {
  std::filesystem::path folder;
  std::ofstream log, sounds, analytics, ads, dump;
  std::mutex adsLock;  // the SDK's events come from its own thread
  std::optional<engine::Log::SinkId> sink;
};

RecordState& State() {
  static RecordState state;
  return state;
}

// A stream whose opening or last write failed tests false, so its later lines are dropped without
// an error. The flush hands each line to the system at once, so it survives if the run crashes.
void WriteLine(std::ofstream& out, const std::string& line) {
  if (!out) return;
  out << line << '\n';
  out.flush();
}

}  // namespace

bool Record::Open(const std::filesystem::path& folder) {
  auto& s = State();
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    engine::Log::Error("Record: cannot create " + folder.string() + ": " + error.message());
    return false;
  }
  // Set once the folder exists, so after a failed creation IsOpen still answers false.
  s.folder = folder;
  s.log.open(folder / "log.txt", std::ios::trunc);
  s.sounds.open(folder / "sounds.jsonl", std::ios::trunc);
  s.analytics.open(folder / "analytics.jsonl", std::ios::trunc);
  s.ads.open(folder / "ads.jsonl", std::ios::trunc);
  s.dump.open(folder / "dump.jsonl", std::ios::trunc);
  s.sink = engine::Log::AddSink([](engine::LogLevel level, std::string_view text) {
    WriteLine(State().log, std::string(engine::Log::LevelName(level)) + " " + engine::Log::PlainText(text));
  });
  return true;
}

void Record::Close() {
  auto& s = State();
  if (s.sink) engine::Log::RemoveSink(*s.sink);
  s.sink.reset();
  s.log.close();
  s.sounds.close();
  s.analytics.close();
  {
    std::lock_guard<std::mutex> guard(s.adsLock);
    s.ads.close();
  }
  s.dump.close();
  s.folder.clear();
}

bool Record::IsOpen() {
  return !State().folder.empty();
}

std::filesystem::path Record::PathOf(const std::string& file) {
  auto& s = State();
  return s.folder.empty() ? std::filesystem::path(file) : s.folder / file;
}

void Record::Sound(std::string_view kind, std::string_view name, double time) {
  nlohmann::ordered_json line;
  line["time"] = time;
  line["event"] = kind;
  line["sound"] = name;
  WriteLine(State().sounds, line.dump());
}

void Record::Analytics(const services::AnalyticsEvent& event) {
  nlohmann::ordered_json line;
  line["time"] = event.time;
  line["name"] = event.name;
  // Starts as an object because a default value is null: an event without parameters gives {} and
  // not null.
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  for (const services::EventParameter& p : event.parameters) {
    std::visit([&](const auto& value) { parameters[p.name] = value; }, p.value);
  }
  line["parameters"] = parameters;
  WriteLine(State().analytics, line.dump());
}

void Record::Ads(const ads_sdk::SdkRecord& record) {
  nlohmann::ordered_json line;
  line["frame"] = record.frame;
  line[record.isEvent ? "event" : "call"] = record.name;
  if (!record.kind.empty()) line["kind"] = record.kind;
  if (!record.adUnitId.empty()) line["unit"] = record.adUnitId;
  if (record.childDirected) line["childDirected"] = *record.childDirected;
  // Taken after the line is built, so the lock covers the write alone; Close holds it too.
  std::lock_guard<std::mutex> guard(State().adsLock);
  WriteLine(State().ads, line.dump());
}

void Record::Dump(const nlohmann::ordered_json& line) {
  WriteLine(State().dump, line.dump());
}
