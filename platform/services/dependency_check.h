#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <thread>

namespace services {

/// What the service platform's start-up check found.
enum class DependencyStatus {
  Available,
  /// The persistent data folder is absent and cannot be made (or a file stands in its place).
  UnavailableMissing,
  /// The folder is there but nothing can be written into it.
  UnavailablePermission,
};

std::string_view DependencyStatusName(DependencyStatus status);

/// Checks, on a worker thread, that what the services need is in place: the persistent
/// data folder must exist (it is made when absent) and be writable.
class DependencyCheck {
 public:
  using Completion = std::function<void(DependencyStatus)>;

  explicit DependencyCheck(std::filesystem::path dataFolder);
  /// Joins the worker, so the completion never outlives its check.
  ~DependencyCheck();
  DependencyCheck(const DependencyCheck&) = delete;
  DependencyCheck& operator=(const DependencyCheck&) = delete;

  /// Runs the check; `completion` is called once, on the worker thread. A check that is
  /// still running is joined first.
  void Start(Completion completion);
  /// Blocks until the running check (if any) has called its completion.
  void Join();

  /// The check itself, on the calling thread.
  static DependencyStatus CheckFolder(const std::filesystem::path& dataFolder);

 private:
  std::filesystem::path dataFolder;
  std::thread worker;
};

}  // namespace services
