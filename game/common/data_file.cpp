/*
 * Passes whole-file operations to engine::DurableFile and turns its error text into a Failure, so
 * callers handle one result type.
 */
#include "game/common/data_file.h"

#include <string>
#include <utility>

#include "platform/engine/storage/durable_file.h"

namespace JVT::Common {

bool DataFile::Exists(const std::filesystem::path& path) {
  return engine::DurableFile::Exists(path);
}

Expected<std::vector<std::uint8_t>> DataFile::Read(const std::filesystem::path& path) {
  engine::DurableRead read = engine::DurableFile::Read(path, kMaxReadSize);
  if (!read) return Failure{read.error};
  // Reached only after the error check, so bytes holds a value. Moving it out of the local result
  // avoids copying a buffer of up to 64 MiB.
  return std::move(*read.bytes);
}

Expected<void> DataFile::WriteAtomically(const std::filesystem::path& path,
                                         std::span<const std::uint8_t> bytes) {
  std::string error;
  if (!engine::DurableFile::Write(path, bytes, &error)) return Failure{error};
  return {};
}

Expected<void> DataFile::WriteAtomically(const std::filesystem::path& path, std::string_view text) {
  std::string error;
  if (!engine::DurableFile::Write(path, text, &error)) return Failure{error};
  return {};
}

}  // namespace JVT::Common
