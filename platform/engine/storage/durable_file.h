#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Why a durable-file operation gave nothing back.
enum class DurableFileError {
  None,
  Missing,     ///< nothing stands at the path
  NotRegular,  ///< a folder, a named pipe, a device: never opened for reading
  TooLarge,    ///< over the caller's size cap
  Taken,       ///< something already stands at the path (Create)
  System,      ///< the file system refused (no space, no permission, an I/O error)
};

/// Who may read a file that a write makes.
enum class DurableAccess {
  Shared,   ///< everyone reads, the owner writes
  Private,  ///< the owner only: for secrets of the device
};

/// The outcome of a read: the bytes, or why there are none (`error` then says it in
/// words, with the path).
struct DurableRead {
  std::optional<std::vector<std::uint8_t>> bytes;
  DurableFileError reason = DurableFileError::None;
  std::string error;

  explicit operator bool() const { return bytes.has_value(); }
};

/// Whole-file reads and writes that survive a crash or a power cut: a reader finds either
/// the old content or the new one, never a part. A write goes to a temporary name in the
/// same folder, is flushed, renamed over the file and the folder is flushed; a read takes
/// only a regular file, within a size cap, without ever blocking on what stands at the path.
/// Every failure is returned in words that name the file; nothing is thrown and nothing is
/// logged here, the caller knows what a failure means for it. Any thread, one file at a time.
class DurableFile {
 public:
  /// The name a write uses while the content is not complete: beside path, so the rename
  /// stays on one file system. A file of that name found later is the remains of a crash.
  static std::filesystem::path TemporaryName(const std::filesystem::path& path);

  /// Replaces the file's content (creating it) all at once. False, with the reason in
  /// *error, when it could not; the old content is then untouched.
  static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                    std::string* error = nullptr, DurableAccess access = DurableAccess::Shared);
  static bool Write(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr,
                    DurableAccess access = DurableAccess::Shared);

  /// Writes the file only if nothing stands at path yet, all at once: of two processes
  /// creating it together, one wins and the other gets Taken and can read the winner's.
  static DurableFileError Create(const std::filesystem::path& path, std::string_view text,
                                 DurableAccess access, std::string* error = nullptr);

  /// Adds bytes at the end of a regular file (creating it), for a journal that grows line by
  /// line: an append that returned true survives a killed process, one that failed (a full
  /// disk) leaves nothing of itself, and a named pipe at the path is refused, not waited on.
  static bool Append(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

  /// The size of the regular file at path; nothing, with the reason, when there is none.
  static std::optional<std::uintmax_t> Size(const std::filesystem::path& path,
                                            DurableFileError* reason = nullptr);

  /// The whole content of a regular file of at most maxBytes.
  static DurableRead Read(const std::filesystem::path& path, std::uintmax_t maxBytes);

  /// Copies a regular file of at most maxBytes over `to` as Write does: `to` keeps its old
  /// content until the copy is whole.
  static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::uintmax_t maxBytes, std::string* error = nullptr);

  /// Renames an already complete and flushed file over `to` and flushes the folder, for
  /// content that was written to a temporary name by other means. A temporary that cannot
  /// be renamed is deleted.
  static bool Commit(const std::filesystem::path& temporary, const std::filesystem::path& to,
                     std::string* error = nullptr);

  /// Renames `from` over `to` and flushes the folder; `from` stays where it is on a failure.
  static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* error = nullptr);

  /// Moves what stands at path (which could not be used) to "<path>.unreadable-N", N one
  /// above the highest kept so far, so it can be looked at later instead of being lost.
  /// Only the newest keepCopies such copies are kept; older ones are deleted. The new name,
  /// or nothing (reason in *error), also when every N is taken.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, int keepCopies,
                                                        std::string* error = nullptr);

  /// The copies MoveAside has kept beside path, oldest first.
  static std::vector<std::filesystem::path> AsideCopies(const std::filesystem::path& path);

  /// Removes the file; a missing file is no error.
  static bool Remove(const std::filesystem::path& path, std::string* error = nullptr);

  /// Whether anything (a dangling link too) stands at path.
  static bool Exists(const std::filesystem::path& path);
};

}  // namespace engine
