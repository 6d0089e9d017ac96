#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/content_build/build_state.h"

namespace content_build {

/// One independent piece of the build: what it reads, and how to make its outputs.
struct Job {
  std::string id;                             ///< stable across builds ("level:Animals:Cat")
  std::vector<std::filesystem::path> inputs;  ///< source files, hashed
  BuildState::Inputs extra;  ///< other things the outputs depend on (a clip's data, a name), already hashed
  /// Writes the outputs (relative to the output root) and lists them; false on failure (logged).
  std::function<bool(std::vector<std::string>* written)> run;
};

/// Runs jobs on a thread pool, skipping those whose inputs and tool are unchanged since they last
/// succeeded and whose outputs are still there.
class JobRunner {
 public:
  struct Summary {
    int ran = 0, skipped = 0, failed = 0;
  };

  /// `toolHash` stands for the build program itself: a new program rebuilds everything.
  JobRunner(std::filesystem::path outRoot, std::string toolHash, int threads);

  /// Runs one batch; batches run one after another so a later batch may read an earlier one's outputs.
  Summary Run(const std::vector<Job>& jobs);
  /// Deletes the outputs of jobs that are no longer planned, and writes the state file.
  bool Finish(const std::vector<std::string>& plannedJobs);

  static std::filesystem::path StateFile(const std::filesystem::path& outRoot) {
    return outRoot / ".content_build_state.json";
  }

 private:
  std::filesystem::path outRoot;
  std::string toolHash;
  int threads;
  BuildState state;
};

}  // namespace content_build
