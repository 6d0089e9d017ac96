/*
 * Runs DependencyCheck on folders that are absent, blocked by a file or read-only, and checks the
 * status it reports. RunCheck starts the check, waits for its worker thread and hands back the
 * status with the id of the thread that reported it.
 */
#include "platform/services/dependency_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <thread>

#include "tests/support/temp_folder.h"

namespace services {
namespace {

using engine::TempFolder;

// The status stays empty if the callback never runs, and an empty optional equals no status, so a
// missing report fails the comparisons.
struct Outcome {
  std::optional<DependencyStatus> status;
  std::thread::id thread;
};

// The callback writes to a local from the worker thread. Join must come before the return, since
// it makes that write complete and visible here.
Outcome RunCheck(const std::filesystem::path& folder) {
  Outcome outcome;
  DependencyCheck check(folder);
  check.Start([&](DependencyStatus status) { outcome = {status, std::this_thread::get_id()}; });
  check.Join();
  return outcome;
}

TEST(DependencyCheck, MissingFolderIsMadeAndReportedAvailableFromTheWorker) {
  TempFolder root;
  // Two levels are missing, so the check has to create the parent as well.
  auto folder = root.path / "data" / "pimbo";
  Outcome outcome = RunCheck(folder);
  EXPECT_EQ(outcome.status, DependencyStatus::Available);
  EXPECT_NE(outcome.thread, std::this_thread::get_id());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the write probe is cleaned up";
}

TEST(DependencyCheck, FileInPlaceOfTheFolderIsMissing) {
  TempFolder root;
  std::ofstream(root.path / "pimbo") << "not a folder";
  EXPECT_EQ(RunCheck(root.path / "pimbo").status, DependencyStatus::UnavailableMissing);
}

TEST(DependencyCheck, ReadOnlyFolderIsAPermissionProblem) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
  TempFolder root;
  // Read and execute without write: the folder can be listed and entered, but no file can be
  // created in it.
  std::filesystem::permissions(root.path,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(RunCheck(root.path).status, DependencyStatus::UnavailablePermission);
}

TEST(DependencyCheck, EveryStatusHasItsName) {
  EXPECT_EQ(DependencyStatusName(DependencyStatus::Available), "Available");
  EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailableMissing), "UnavailableMissing");
  EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailablePermission), "UnavailablePermission");
}

}  // namespace
}  // namespace services
