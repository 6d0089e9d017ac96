#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace content_build {

/// What each job of the last build read and wrote, so that a job whose inputs are unchanged and
/// whose outputs are all still there is skipped. Kept as JSON in the output folder.
class BuildState {
 public:
  /// input path (or a name such as "tool") -> content hash
  using Inputs = std::map<std::string, std::string>;

  BuildState() = default;
  BuildState(BuildState&& other) noexcept : jobs(std::move(other.jobs)) {}

  /// Reads the state file; a missing or unreadable one gives an empty state (everything rebuilds).
  static BuildState Load(const std::filesystem::path& file);
  bool Save(const std::filesystem::path& file) const;

  /// FNV-1a of the file's bytes, hex; "missing" when it cannot be read.
  static std::string HashFile(const std::filesystem::path& file);
  static std::string HashText(const std::string& text);

  /// True when the job ran before with exactly these inputs and its outputs (under `root`) exist.
  bool UpToDate(const std::string& job, const Inputs& inputs, const std::filesystem::path& root) const;
  /// Thread-safe; called when a job has succeeded. Returns the outputs of its previous run that
  /// it no longer writes.
  std::vector<std::string> Record(const std::string& job, Inputs inputs, std::vector<std::string> outputs);
  /// Thread-safe; a failed job must run again next time.
  void Forget(const std::string& job);
  /// The jobs recorded but not in `keep`, with their outputs, so stale files can be removed.
  std::map<std::string, std::vector<std::string>> JobsNotIn(const std::vector<std::string>& keep) const;

 private:
  struct Entry {
    Inputs inputs;
    std::vector<std::string> outputs;
  };
  mutable std::mutex mutex;
  std::map<std::string, Entry> jobs;
};

}  // namespace content_build
