/*
 * Checks which jobs a content build runs again and which it skips. Small jobs in a temporary
 * folder count their own runs, and each call to Build makes a new JobRunner, so what it knows
 * about earlier builds must come from the output folder. The tests change one thing between
 * builds, such as an input, an output or the tool name, and compare the counts. The last test
 * gives BuildState a broken state file.
 */
#include "tools/content_build/build_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "tools/content_build/job_runner.h"

namespace content_build {
namespace {

namespace fs = std::filesystem;

class JobRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps test runs that go on at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("pimbo_job_runner_" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "src");
    fs::create_directories(root / "out");
    Write("src/a.svg", "a1");
    Write("src/b.svg", "b1");
  }
  void TearDown() override { fs::remove_all(root); }

  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

  // Job "a" writes a.png from a.svg, job "b" writes b.png from b.svg; `runs` counts each job's runs.
  std::vector<Job> Jobs(bool bFails = false) {
    auto job = [this, bFails](const std::string& name) {
      return Job{name,
                 {root / "src" / (name + ".svg")},
                 {},
                 [this, name, bFails](std::vector<std::string>* written) {
                   ++runs[name];
                   std::ofstream(root / "out" / (name + ".png")) << "png";
                   written->push_back(name + ".png");
                   // Job b fails only after writing and reporting its output, so a failed job can
                   // leave a file that looks finished.
                   return !(bFails && name == "b");
                 }};
    };
    return {job("a"), job("b")};
  }

  JobRunner::Summary Build(const std::string& tool = "tool-1", bool bFails = false) {
    JobRunner runner(root / "out", tool, 2);
    JobRunner::Summary summary = runner.Run(Jobs(bFails));
    // Finish gets the names of all current jobs; outputs of jobs not named here are removed, as
    // the second test shows.
    EXPECT_TRUE(runner.Finish({"a", "b"}));
    return summary;
  }

  fs::path root;
  std::map<std::string, int> runs;
};

TEST_F(JobRunnerTest, SkipsJobsWhoseInputsOutputsAndToolAreUnchanged) {
  EXPECT_EQ(Build().ran, 2);
  JobRunner::Summary again = Build();
  EXPECT_EQ(again.ran, 0);
  EXPECT_EQ(again.skipped, 2);

  Write("src/a.svg", "a2");
  // Only a's input changed, so a reaches two runs while b stays at one.
  EXPECT_EQ(Build().ran, 1);
  EXPECT_EQ(runs["a"], 2);
  EXPECT_EQ(runs["b"], 1);

  // With its input unchanged, a missing output alone must be enough to run b again.
  fs::remove(root / "out/b.png");
  EXPECT_EQ(Build().ran, 1);
  EXPECT_EQ(runs["b"], 2);

  EXPECT_EQ(Build("tool-2").ran, 2) << "a new build program rebuilds everything";
}

TEST_F(JobRunnerTest, FailedJobRunsAgainAndDroppedJobsLoseTheirOutputs) {
  JobRunner::Summary first = Build("tool-1", true);
  EXPECT_EQ(first.failed, 1);
  // The output of b exists from the failed run, yet b must run again; a succeeded and is skipped.
  EXPECT_EQ(Build().ran, 1);
  EXPECT_EQ(runs["b"], 2);

  JobRunner runner(root / "out", "tool-1", 1);
  // Only job a is offered and named this time, so b counts as dropped and its file must go.
  runner.Run({Jobs()[0]});
  ASSERT_TRUE(runner.Finish({"a"}));
  EXPECT_TRUE(fs::exists(root / "out/a.png"));
  EXPECT_FALSE(fs::exists(root / "out/b.png"));
}

TEST(BuildStateTest, UnreadableStateFileMeansRebuildEverything) {
  fs::path file =
      fs::temp_directory_path() / ("pimbo_state_" + std::to_string(std::random_device{}()) + ".json");
  std::ofstream(file) << "{ not json";
  BuildState state = BuildState::Load(file);
  // Loading must not throw or stop the build. It gives a state in which the job does not count as
  // up to date.
  EXPECT_FALSE(state.UpToDate("a", {{"tool", "x"}}, fs::temp_directory_path()));
  fs::remove(file);
}

}  // namespace
}  // namespace content_build
