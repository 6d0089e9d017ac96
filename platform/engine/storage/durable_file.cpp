/*
 * Reads, replaces, creates, appends to and sets aside files through POSIX calls. Replacing content
 * runs from Write through WriteAndFlush to Commit, Rename and FlushFolder, so the bytes are on
 * disk before the final name points at them. Create shares the flushing step but publishes with a
 * hard link, and Append writes to the file in place. No state is held between calls: what one call
 * leaves for the next is in the file system, mainly in the temporary and set-aside names. Most
 * error texts are built from errno, so they must be made before another system call can change it.
 */
#include "platform/engine/storage/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Both the scan in AsideNumbers and the names built by AsideName use this mark; if it changed,
// copies kept under the old one would no longer be counted, listed or pruned.
constexpr std::string_view kAsideMark = ".unreadable-";

// Sole owner of one descriptor, closed on every way out. It may hold a negative value, so the
// result of an open call can be wrapped first and checked afterwards. Copying is disabled because
// two owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int Get() const { return fd; }
  /// Closes now, so that a late write error shows.
  bool Close() { return ::close(std::exchange(fd, -1)) == 0; }

 private:
  int fd;
};

// Always returns false, so a caller can report and leave in one statement. It reads errno, so it
// has to come straight after the failed call and before any clean-up.
bool Fail(std::string* error, std::string_view what, const std::filesystem::path& path) {
  if (error) *error = std::string(what) + " " + path.string() + ": " + std::strerror(errno);
  return false;
}

// One write may take fewer bytes than offered, so the span shrinks by what was taken: of 10000
// bytes with 4096 accepted, the next round offers the remaining 5904. An interrupted call is
// repeated with the same span, and empty input succeeds without a call.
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

mode_t ModeOf(DurableAccess access) {
  return access == DurableAccess::Private ? 0600 : 0644;
}

// The flush has to succeed before the caller publishes the file under its real name; otherwise a
// power cut could leave that name pointing at missing content. On failure the file stays behind,
// and the caller deletes it.
bool WriteFlushAndClose(Descriptor& file, const std::filesystem::path& path,
                        std::span<const std::uint8_t> bytes, std::string* error) {
  if (!WriteAll(file.Get(), bytes)) return Fail(error, "cannot write", path);
  if (::fsync(file.Get()) != 0) return Fail(error, "cannot flush", path);
  if (!file.Close()) return Fail(error, "cannot close", path);
  return true;
}

bool WriteAndFlush(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   DurableAccess access, std::string* error) {
  // What stands at the temporary name is the remains of a crash; made afresh, so that a
  // link or a pipe left there is neither followed nor waited on.
  ::unlink(path.c_str());
  // O_EXCL makes the open fail if the name is still occupied, so the result of the unlink above
  // needs no check. The process umask can narrow the mode given here.
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ModeOf(access)));
  if (file.Get() < 0) return Fail(error, "cannot create", path);
  return WriteFlushAndClose(file, path, bytes, error);
}

// The result borrows the text's memory, so the text must outlive it.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void FlushFolder(const std::filesystem::path& file) {
  // The rename has happened: a folder that cannot be flushed only weakens the guarantee
  // across a power cut, and the content itself is already whole.
  const std::filesystem::path folder = file.parent_path();
  // A bare file name such as "a.dat" has an empty parent path, which stands for the current
  // folder.
  Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

// The bytes stay unset, which is what makes the result test as false.
DurableRead ReadFailure(DurableFileError reason, std::string error) {
  DurableRead read;
  read.reason = reason;
  read.error = std::move(error);
  return read;
}

DurableRead SystemReadFailure(std::string_view what, const std::filesystem::path& path) {
  DurableFileError reason = errno == ENOENT ? DurableFileError::Missing : DurableFileError::System;
  return ReadFailure(reason, std::string(what) + " " + path.string() + ": " + std::strerror(errno));
}

DurableRead TooLarge(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  return ReadFailure(DurableFileError::TooLarge,
                     path.string() + " is larger than the " + std::to_string(maxBytes) + " bytes allowed");
}

/// The numbers N of the "<path>.unreadable-N" copies beside path.
std::vector<int> AsideNumbers(const std::filesystem::path& path) {
  // If the folder can't be opened, the iterator starts at its end and the list stays empty.
  std::vector<int> numbers;
  const std::string prefix = path.filename().string() + std::string(kAsideMark);
  std::error_code error;
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    int number = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, result] = std::from_chars(first, last, number);
    // The whole rest of the name must be a positive int: "12" counts, while "12x", "-3", "0" and a
    // number too large for int are passed over.
    if (result == std::errc() && end == last && number > 0) numbers.push_back(number);
  }
  // Folder order is arbitrary. MoveAside takes the last element as the highest, and sorting as
  // numbers puts 10 after 9, which sorting names would not.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::filesystem::path AsideName(const std::filesystem::path& path, int number) {
  std::filesystem::path aside = path;
  aside += std::string(kAsideMark) + std::to_string(number);
  return aside;
}

}  // namespace

std::filesystem::path DurableFile::TemporaryName(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  temporary += ".partial";
  return temporary;
}

bool DurableFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        std::string* error, DurableAccess access) {
  const std::filesystem::path temporary = TemporaryName(path);
  if (!WriteAndFlush(temporary, bytes, access, error)) {
    ::unlink(temporary.c_str());
    return false;
  }
  return Commit(temporary, path, error);
}

bool DurableFile::Write(const std::filesystem::path& path, std::string_view text, std::string* error,
                        DurableAccess access) {
  return Write(path, BytesOf(text), error, access);
}

DurableFileError DurableFile::Create(const std::filesystem::path& path, std::string_view text,
                                     DurableAccess access, std::string* error) {
  // A name of its own for each writer: two creating at once must not share a temporary.
  std::string temporary = TemporaryName(path).string() + "-XXXXXX";
  // The call fills in the X's inside the string itself, so from here on temporary holds the real
  // name.
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) {
    Fail(error, "cannot create", temporary);
    return DurableFileError::System;
  }
  // mkostemp makes the file readable by its owner only, so the requested access is set explicitly,
  // and before any content is written.
  const bool written = ::fchmod(file.Get(), ModeOf(access)) == 0
                           ? WriteFlushAndClose(file, temporary, BytesOf(text), error)
                           : Fail(error, "cannot set the access of", temporary);
  if (!written) {
    ::unlink(temporary.c_str());
    return DurableFileError::System;
  }
  // A link, unlike a rename, fails when the name is taken: the first creator's content stays.
  const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
  // Saved because the unlink below may overwrite errno, which decides between Taken and System.
  const int linkError = errno;
  ::unlink(temporary.c_str());
  if (!linked && linkError == EEXIST) {
    if (error) *error = path.string() + " is there already";
    return DurableFileError::Taken;
  }
  if (!linked) {
    errno = linkError;
    Fail(error, "cannot create", path);
    return DurableFileError::System;
  }
  FlushFolder(path);
  return DurableFileError::None;
}

bool DurableFile::Append(const std::filesystem::path& path, std::string_view text, std::string* error) {
  // Non-blocking, so opening a pipe with no reader fails at once; one that does open is turned
  // away by the file type check.
  Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644));
  if (file.Get() < 0) return Fail(error, "cannot open", path);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return Fail(error, "cannot inspect", path);
  if (!S_ISREG(info.st_mode)) {
    if (error) *error = path.string() + " is not a regular file";
    return false;
  }
  if (!WriteAll(file.Get(), BytesOf(text))) {
    Fail(error, "cannot write", path);
    // A full disk takes part of an append: cut it off, or the next one would join it.
    if (::ftruncate(file.Get(), info.st_size) != 0)
      Fail(error, "cannot take back a part-written append to", path);
    return false;
  }
  if (!file.Close()) return Fail(error, "cannot close", path);
  return true;
}

std::optional<std::uintmax_t> DurableFile::Size(const std::filesystem::path& path, DurableFileError* reason) {
  struct stat info {};
  DurableFileError why = DurableFileError::None;
  // Links are followed, so a link to a regular file gives the size of its target, and a dangling
  // one counts as Missing.
  if (::stat(path.c_str(), &info) != 0) {
    why = errno == ENOENT ? DurableFileError::Missing : DurableFileError::System;
  } else if (!S_ISREG(info.st_mode)) {
    why = DurableFileError::NotRegular;
  }
  if (reason) *reason = why;
  if (why != DurableFileError::None) return std::nullopt;
  return static_cast<std::uintmax_t>(info.st_size);
}

DurableRead DurableFile::Read(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  // Non-blocking, so that a named pipe standing at the path is refused instead of waited on.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) return SystemReadFailure("cannot open", path);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return SystemReadFailure("cannot inspect", path);
  if (!S_ISREG(info.st_mode))
    return ReadFailure(DurableFileError::NotRegular, path.string() + " is not a regular file");
  // Checked before the reserve, so the memory set aside never exceeds the cap. A file of exactly
  // maxBytes is accepted.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return TooLarge(path, maxBytes);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[16384];
  for (;;) {
    ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return SystemReadFailure("cannot read", path);
    }
    if (got == 0) break;
    // The file may grow while it is read: the cap holds for what is taken, not what was seen.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) return TooLarge(path, maxBytes);
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  DurableRead read;
  // An empty file gives an empty vector rather than no vector, so it still counts as a successful
  // read.
  read.bytes = std::move(bytes);
  return read;
}

bool DurableFile::Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::uintmax_t maxBytes, std::string* error) {
  DurableRead source = Read(from, maxBytes);
  if (!source) {
    if (error) *error = source.error;
    return false;
  }
  // The access argument is left at its default, so the copy is made as Shared whatever the mode of
  // the source.
  return Write(to, *source.bytes, error);
}

bool DurableFile::Commit(const std::filesystem::path& temporary, const std::filesystem::path& to,
                         std::string* error) {
  // Rename has already put its reason in *error, so the unlink that follows can't disturb it.
  if (Rename(temporary, to, error)) return true;
  ::unlink(temporary.c_str());
  return false;
}

bool DurableFile::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string* error) {
  if (::rename(from.c_str(), to.c_str()) != 0) return Fail(error, "cannot replace", to);
  FlushFolder(to);
  return true;
}

std::optional<std::filesystem::path> DurableFile::MoveAside(const std::filesystem::path& path, int keepCopies,
                                                            std::string* error) {
  std::vector<int> kept = AsideNumbers(path);
  // One more than INT_MAX would overflow the int.
  if (!kept.empty() && kept.back() == INT_MAX) {
    if (error) *error = "no name is left to move " + path.string() + " aside";
    return std::nullopt;
  }
  const std::filesystem::path aside = AsideName(path, kept.empty() ? 1 : kept.back() + 1);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    Fail(error, "cannot move aside", path);
    return std::nullopt;
  }
  FlushFolder(aside);
  // At least one is kept, so the copy just made survives a keepCopies of zero or less.
  const int keep = std::max(keepCopies, 1);
  // The new copy isn't in kept, so keep - 1 of the old ones may stay. With kept {1, 2, 3} and keep
  // 2, the new copy is 4, the loop removes 1 and 2, and 3 and 4 remain. Pruning comes after the
  // rename, so a failed move costs no older copy.
  for (std::size_t i = 0; i + static_cast<std::size_t>(keep) <= kept.size(); ++i) {
    std::error_code ignored;
    std::filesystem::remove_all(AsideName(path, kept[i]), ignored);
  }
  return aside;
}

std::vector<std::filesystem::path> DurableFile::AsideCopies(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> copies;
  for (int number : AsideNumbers(path)) copies.push_back(AsideName(path, number));
  return copies;
}

bool DurableFile::Remove(const std::filesystem::path& path, std::string* error) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return Fail(error, "cannot delete", path);
}

bool DurableFile::Exists(const std::filesystem::path& path) {
  std::error_code error;
  // The link itself is examined, not its target. A path that can't be inspected gives an unknown
  // status, which counts as not existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace engine
