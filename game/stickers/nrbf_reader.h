#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>

#include "game/common/expected.h"
#include "game/stickers/local_data.h"

/// Reads the binary object-graph message of a saved-data file: a LocalData root whose data
/// member is a one-element string array. Only the records that shape can contain are
/// accepted, every length is checked against the bytes, and the first message end record
/// ends the read: bytes after it are ignored.
class NrbfReader {
 public:
  static JVT::Common::Expected<LocalData> Read(std::span<const std::uint8_t> bytes);

 private:
  explicit NrbfReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

  JVT::Common::Expected<LocalData> ReadMessage();
  JVT::Common::Expected<LocalData> RootRecord() const;
  void ReadHeader();
  void ReadLibrary(std::size_t at);
  void ReadLocalData(std::size_t at);
  std::int32_t ReadStringArray(std::size_t at);
  void ReadArrayElement(std::int32_t arrayId);
  void ClaimObjectId(std::int32_t id, std::size_t at);

  std::uint8_t Byte();
  std::int32_t Int32();
  std::string String();
  bool Failed() const { return !failure.empty(); }
  /// Keeps the first reason: later ones are consequences of it.
  void Fail(std::string reason);

  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
  std::string failure;
  std::int32_t rootId = 0;
  std::set<std::int32_t> libraryIds;
  std::set<std::int32_t> objectIds;
  /// Object id of each LocalData to the object id of its data array.
  std::map<std::int32_t, std::int32_t> dataArrayOf;
  /// Object id of each string array to its one element; a null element reads as "".
  std::map<std::int32_t, std::string> stringArrays;
};
