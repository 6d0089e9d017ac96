#include "game/common/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "platform/engine/resources/file_reader.h"

namespace JVT::Common {
namespace {

constexpr int kMaxAsideNames = 1000;

Failure SystemFailure(std::string_view what, const std::filesystem::path& path) {
  return Failure{std::string(what) + " " + path.string() + ": " + std::strerror(errno)};
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  int Get() const { return fd; }
  /// Closes now so that a failed close (a late write error) can be reported.
  bool Close() {
    int result = ::close(fd);
    fd = -1;
    return result == 0;
  }

 private:
  int fd;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

Expected<void> WriteAndSync(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.Get() < 0) return SystemFailure("cannot create", path);
  if (!WriteAll(file.Get(), bytes)) return SystemFailure("cannot write", path);
  if (::fsync(file.Get()) != 0) return SystemFailure("cannot flush", path);
  if (!file.Close()) return SystemFailure("cannot close", path);
  return {};
}

void SyncFolder(const std::filesystem::path& folder) {
  // The rename has already happened; a failed folder sync only weakens durability
  // across a power cut, so it is not reported as a failed write.
  FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace

bool DataFile::Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

Expected<std::vector<std::uint8_t>> DataFile::Read(const std::filesystem::path& path) {
  std::string error;
  std::optional<std::string> text = engine::FileReader::ReadText(path, error, kMaxReadSize);
  if (!text) return Failure{path.string() + " " + error};
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

Expected<void> DataFile::WriteAtomically(const std::filesystem::path& path,
                                         std::span<const std::uint8_t> bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  if (auto written = WriteAndSync(temporary, bytes); !written) {
    ::unlink(temporary.c_str());
    return written;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    Failure failure = SystemFailure("cannot replace", path);
    ::unlink(temporary.c_str());
    return failure;
  }
  SyncFolder(path.parent_path());
  return {};
}

Expected<void> DataFile::WriteAtomically(const std::filesystem::path& path, std::string_view text) {
  return WriteAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Expected<std::filesystem::path> DataFile::MoveAside(const std::filesystem::path& path) {
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    std::filesystem::path aside = path;
    aside += ".unreadable-" + std::to_string(n);
    if (Exists(aside)) continue;
    if (::rename(path.c_str(), aside.c_str()) != 0) return SystemFailure("cannot move aside", path);
    return aside;
  }
  return Failure{"no free name to move " + path.string() + " aside"};
}

}  // namespace JVT::Common
