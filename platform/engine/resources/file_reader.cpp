/*
 * Turns trouble with files and JSON text into short reasons a caller can print. ReadText leaves
 * the reading to DurableFile and words its failures, asking IsRegularFile what stands at a path
 * that was refused. TooDeep scans the raw text, so ParseJson can refuse deep nesting before any
 * value is built.
 */
#include "platform/engine/resources/file_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/storage/durable_file.h"

namespace engine {
namespace {

// Empty for a regular file.
std::string NotRegular(mode_t mode) {
  if (S_ISREG(mode)) return {};
  return S_ISDIR(mode) ? "is a folder, not a regular file" : "is not a regular file";
}

std::string SystemFailure(std::string_view what, int systemError) {
  return std::string(what) + ": " + std::strerror(systemError);
}

}  // namespace

bool FileReader::IsRegularFile(const std::filesystem::path& path, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = errno == ENOENT ? std::string("does not exist") : SystemFailure("cannot be inspected", errno);
    return false;
  }
  error = NotRegular(info.st_mode);
  return error.empty();
}

std::optional<std::string> FileReader::ReadText(const std::filesystem::path& path, std::string& error,
                                                std::uintmax_t maxSize) {
  DurableRead read = DurableFile::Read(path, maxSize);
  if (read) return std::string(read.bytes->begin(), read.bytes->end());
  switch (read.reason) {
    case DurableFileError::Missing:
      error = "does not exist";
      break;
    case DurableFileError::NotRegular:
      // What stands there now: only the wording depends on it.
      if (IsRegularFile(path, error)) error = "is not a regular file";
      break;
    case DurableFileError::TooLarge:
      error = "is larger than " + std::to_string(maxSize) + " bytes";
      break;
    case DurableFileError::None:
    case DurableFileError::Taken:
    case DurableFileError::System:
      error = SystemFailure("cannot be read", read.systemError);
      break;
  }
  return std::nullopt;
}

std::string FileReader::WithoutErrorId(std::string_view message) {
  // A message without a bracketed id in front comes back unchanged.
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
        // Skips the escaped character, so an escaped quote does not end the string and brackets
        // after it stay uncounted.
        ++i;
      } else if (ch == '"') {
        quoted = false;
      }
      continue;
    }
    if (ch == '"') {
      quoted = true;
    } else if (ch == '[' || ch == '{') {
      // With a limit of 64, the 64th open bracket passes and the 65th is refused, reported at its
      // own line and column, both counted from 1.
      if (++depth > kMaxJsonDepth) {
        return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at line " +
               std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
      }
    } else if (ch == ']' || ch == '}') {
      // Closers are not matched to their openers; wrong pairs are left for the parser to report.
      --depth;
    }
  }
  return {};
}

}  // namespace engine
