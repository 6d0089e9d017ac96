#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace content_build {

/// A program started with a fixed argument vector (no shell), fed through its standard input.
class ChildProcess {
 public:
  /// Starts argv[0] (looked up on PATH); absent, with an error line, when it cannot start.
  static std::optional<ChildProcess> Start(const std::vector<std::string>& argv);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();

  /// Writes all bytes to the program's standard input; false when it has gone away.
  bool Write(const void* data, size_t size);
  /// Closes its input and waits; the exit status (non-zero also when it was killed).
  int Finish();

 private:
  ChildProcess(pid_t pid_, int input_) : pid(pid_), input(input_) {}
  pid_t pid = -1;
  int input = -1;
};

}  // namespace content_build
