#include "platform/engine/resources/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  int Get() const { return fd; }

 private:
  int fd;
};

std::string TooLarge(std::uintmax_t maxSize) {
  return "is larger than " + std::to_string(maxSize) + " bytes";
}

// Empty for a regular file.
std::string NotRegular(mode_t mode) {
  if (S_ISREG(mode)) return {};
  return S_ISDIR(mode) ? "is a folder, not a regular file" : "is not a regular file";
}

}  // namespace

bool FileReader::IsRegularFile(const std::filesystem::path& path, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = errno == ENOENT ? std::string("does not exist")
                            : std::string("cannot be inspected: ") + std::strerror(errno);
    return false;
  }
  error = NotRegular(info.st_mode);
  return error.empty();
}

std::optional<std::string> FileReader::ReadText(const std::filesystem::path& path, std::string& error,
                                                std::uintmax_t maxSize) {
  // Non-blocking, so that a pipe standing at the path is refused instead of waited on.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) {
    error = std::string("cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    error = std::string("cannot be inspected: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (error = NotRegular(info.st_mode); !error.empty()) return std::nullopt;
  if (static_cast<std::uintmax_t>(info.st_size) > maxSize) {
    error = TooLarge(maxSize);
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = std::string("cannot be read: ") + std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    // The file may grow while it is read.
    if (text.size() + static_cast<std::size_t>(got) > maxSize) {
      error = TooLarge(maxSize);
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

std::string FileReader::WithoutErrorId(std::string_view message) {
  if (auto end = message.find("] "); message.starts_with("[") && end != std::string_view::npos) {
    message.remove_prefix(end + 2);
  }
  return std::string(message);
}

std::string FileReader::TooDeep(std::string_view text) {
  int depth = 0;
  bool quoted = false;
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\n') {
      ++line;
      lineStart = i + 1;
    }
    if (quoted) {
      if (ch == '\\') {
        ++i;
      } else if (ch == '"') {
        quoted = false;
      }
      continue;
    }
    if (ch == '"') {
      quoted = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxJsonDepth) {
        return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at line " +
               std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
      }
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return {};
}

}  // namespace engine
