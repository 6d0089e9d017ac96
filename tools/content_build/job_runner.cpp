/*
 * Wraps each job in a task that hashes its inputs, skips it when the recorded state still matches,
 * and otherwise runs it and records or forgets the result. The tasks share the build state and the
 * counters across the pool's threads. Finish belongs after the last batch, as it removes what is
 * no longer planned and saves the state for the next build.
 */
#include "tools/content_build/job_runner.h"

#include <atomic>

#include "platform/engine/core/log.h"
#include "tools/content_build/thread_pool.h"

namespace content_build {

JobRunner::JobRunner(std::filesystem::path outRoot_, std::string toolHash_, int threads_)
    : outRoot(std::move(outRoot_)),
      toolHash(std::move(toolHash_)),
      threads(threads_),
      state(BuildState::Load(StateFile(outRoot))) {}

JobRunner::Summary JobRunner::Run(const std::vector<Job>& jobs) {
  std::atomic<int> ran{0}, skipped{0}, failed{0};
  std::vector<std::function<void()>> tasks;
  for (const Job& job : jobs) {
    tasks.emplace_back([&, &job = job] {
      BuildState::Inputs inputs = job.extra;
      // Set after copying the job's extra inputs, so the tool's hash wins over an equal key there.
      inputs["tool"] = toolHash;
      for (const auto& file : job.inputs) inputs[file.string()] = BuildState::HashFile(file);
      if (state.UpToDate(job.id, inputs, outRoot)) {
        ++skipped;
        return;
      }
      std::vector<std::string> written;
      if (job.run(&written)) {
        for (const std::string& stale : state.Record(job.id, std::move(inputs), std::move(written))) {
          std::error_code error;
          std::filesystem::remove(outRoot / stale, error);
        }
        ++ran;
      } else {
        // Forgotten so that the next build tries the job again even with unchanged inputs.
        state.Forget(job.id);
        engine::Log::Error("content build: " + job.id + " failed");
        ++failed;
      }
    });
  }
  ThreadPool(threads).Run(tasks);
  return {ran.load(), skipped.load(), failed.load()};
}

bool JobRunner::Finish(const std::vector<std::string>& plannedJobs) {
  for (const auto& [job, outputs] : state.JobsNotIn(plannedJobs)) {
    std::error_code error;
    for (const std::string& output : outputs) std::filesystem::remove(outRoot / output, error);
    state.Forget(job);
  }
  return state.Save(StateFile(outRoot));
}

}  // namespace content_build
