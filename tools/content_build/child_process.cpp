/*
 * Starts a program with a pipe as its standard input, feeds it bytes and collects its exit status.
 * Start makes the pipe and spawns the child, Write may then be called repeatedly, and Finish
 * closes the pipe and waits. The object owns both the process id and the write end of the pipe; -1
 * marks either as given up, and the destructor calls Finish if nobody has.
 */
#include "tools/content_build/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/engine/core/log.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace content_build {

std::optional<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    engine::Log::Error(std::string("content build: cannot make a pipe: ") + std::strerror(errno));
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  // The child must not keep a copy of the write end, or it would never see the end of its own
  // input.
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> args;
  // The pointers refer to the strings in `argv`, which outlive the spawn call.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int status = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[0]);
  if (status != 0) {
    close(pipeEnds[1]);
    engine::Log::Error("content build: cannot start " + argv[0] + ": " + std::strerror(status));
    return std::nullopt;
  }
  return ChildProcess(pid, pipeEnds[1]);
}

// The source is left with -1 in both fields, so its destructor neither closes the pipe nor waits
// for the child.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid(std::exchange(other.pid, -1)), input(std::exchange(other.input, -1)) {}

ChildProcess::~ChildProcess() {
  if (pid > 0) Finish();
}

bool ChildProcess::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // A pipe may take only part of the data, so the loop moves on by what was accepted and repeats
    // a call that a signal interrupted.
    ssize_t sent = write(input, bytes, size);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

int ChildProcess::Finish() {
  // Closing comes before waiting: a child that reads until the end of its input would otherwise
  // never exit, and waitpid would never return.
  if (input >= 0) close(std::exchange(input, -1));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
  // A child ended by a signal has no exit status of its own, so 128 stands for it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace content_build
