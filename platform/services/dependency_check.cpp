/*
 * Finds out whether a data folder is there and can be written to, by making it and then writing a
 * small temporary file in it. Start runs that test on a worker thread and calls the completion
 * there. Start and the destructor both go through Join, so one object has at most one worker at a
 * time.
 */
#include "platform/services/dependency_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <utility>

namespace services {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
  }
  return "UnavailableMissing";
}

DependencyCheck::DependencyCheck(std::filesystem::path dataFolder) : dataFolder(std::move(dataFolder)) {}

DependencyCheck::~DependencyCheck() {
  Join();
}

void DependencyCheck::Start(Completion completion) {
  // Assigning to a std::thread that is still joinable ends the program, so the last worker is
  // joined first.
  Join();
  worker = std::thread([folder = dataFolder, done = std::move(completion)] {
    DependencyStatus status = CheckFolder(folder);
    if (done) done(status);
  });
}

void DependencyCheck::Join() {
  if (worker.joinable()) worker.join();
}

DependencyStatus DependencyCheck::CheckFolder(const std::filesystem::path& dataFolder) {
  std::error_code error;
  std::filesystem::create_directories(dataFolder, error);
  // Whatever create_directories reported, the answer rests on whether a folder stands there now.
  if (!std::filesystem::is_directory(dataFolder, error)) return DependencyStatus::UnavailableMissing;
  // Permission bits do not tell the whole story (read-only mounts, root), so try a real write.
  std::string probe = (dataFolder / ".write_probe_XXXXXX").string();
  // mkstemp fills in the six X's in place, so probe then holds the real name that unlink needs.
  int fd = mkstemp(probe.data());
  if (fd < 0) return DependencyStatus::UnavailablePermission;
  bool written = write(fd, "ok", 2) == 2;
  close(fd);
  unlink(probe.c_str());
  return written ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
}

}  // namespace services
