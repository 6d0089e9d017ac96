/*
 * Remembers for each job the input hashes and output paths of its last success, so that unchanged
 * work can be skipped. Load fills the map from JSON, UpToDate compares against it, Record and
 * Forget change it, and Save writes it back. The methods that work on an existing state take its
 * mutex, so jobs on several threads can share one; Load needs no lock because its state is still
 * local. Changes reach the disk only through Save.
 */
#include "tools/content_build/build_state.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/core/log.h"

namespace content_build {
namespace {

std::string Hex(uint64_t hash) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Passing an earlier result as `hash` continues it, so a file hashed in chunks gives the same
// value as its bytes hashed in one call.
uint64_t Fnv(const char* data, size_t size, uint64_t hash = 1469598103934665603ull) {
  for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
  return hash;
}

}  // namespace

std::string BuildState::HashText(const std::string& text) {
  return Hex(Fnv(text.data(), text.size()));
}

std::string BuildState::HashFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // This word can't equal a real hash, which has 16 hex digits, so a file that appears or vanishes
  // counts as a changed input.
  if (!in) return "missing";
  uint64_t hash = 1469598103934665603ull;
  char buffer[1 << 16];
  // The last read usually comes up short and sets the stream's fail state, yet its bytes still
  // count; gcount() tells how many there are.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    hash = Fnv(buffer, static_cast<size_t>(in.gcount()), hash);
  return Hex(hash);
}

BuildState BuildState::Load(const std::filesystem::path& file) {
  BuildState state;
  std::ifstream in(file);
  if (!in) return state;
  nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    engine::Log::Warning("content build: " + file.string() + " is unreadable; rebuilding everything");
    return state;
  }
  for (const auto& [job, entry] : data.items()) {
    if (!entry.is_object() || !entry.contains("inputs") || !entry.contains("outputs")) continue;
    try {
      state.jobs[job] = {entry["inputs"].get<Inputs>(), entry["outputs"].get<std::vector<std::string>>()};
    } catch (const nlohmann::json::exception&) {
      // A malformed entry only means that job runs again.
    }
  }
  return state;
}

bool BuildState::Save(const std::filesystem::path& file) const {
  std::lock_guard lock(mutex);
  nlohmann::json data = nlohmann::json::object();
  for (const auto& [job, entry] : jobs) data[job] = {{"inputs", entry.inputs}, {"outputs", entry.outputs}};
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // Write beside and rename, so an interrupted build never leaves half a state file.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    // The inner scope closes the stream, and so writes out its buffer, before the rename.
    std::ofstream out(temporary);
    out << data.dump(1) << '\n';
    if (!out) return false;
  }
  std::filesystem::rename(temporary, file, error);
  return !error;
}

bool BuildState::UpToDate(const std::string& job, const Inputs& inputs,
                          const std::filesystem::path& root) const {
  std::lock_guard lock(mutex);
  auto found = jobs.find(job);
  // Whole maps are compared, so an added or removed input makes the job stale just as a changed
  // hash does.
  if (found == jobs.end() || found->second.inputs != inputs) return false;
  for (const std::string& output : found->second.outputs) {
    if (!std::filesystem::exists(root / output)) return false;
  }
  return true;
}

std::vector<std::string> BuildState::Record(const std::string& job, Inputs inputs,
                                            std::vector<std::string> outputs) {
  std::lock_guard lock(mutex);
  std::vector<std::string> dropped;
  // The old outputs must be compared before the entry is replaced below. With a.png and b.png
  // before and b.png and c.png now, a.png is returned.
  if (auto previous = jobs.find(job); previous != jobs.end()) {
    for (const std::string& output : previous->second.outputs) {
      if (std::find(outputs.begin(), outputs.end(), output) == outputs.end()) dropped.push_back(output);
    }
  }
  jobs[job] = {std::move(inputs), std::move(outputs)};
  return dropped;
}

void BuildState::Forget(const std::string& job) {
  std::lock_guard lock(mutex);
  jobs.erase(job);
}

std::map<std::string, std::vector<std::string>> BuildState::JobsNotIn(
    const std::vector<std::string>& keep) const {
  std::lock_guard lock(mutex);
  std::map<std::string, std::vector<std::string>> stale;
  for (const auto& [job, entry] : jobs) {
    if (std::find(keep.begin(), keep.end(), job) == keep.end()) stale[job] = entry.outputs;
  }
  return stale;
}

}  // namespace content_build
