/*
 * Parses a saved-data message into a LocalData in one forward pass over the bytes. ReadMessage
 * checks the header, then hands each record to the method for its type, which notes object ids and
 * strings in the maps; RootRecord joins them once the end record is reached. Errors travel through
 * one shared failure text instead of return values: after the first Fail, Byte returns 0 without
 * moving on, so a method may read several fields in a row but must test Failed before it judges or
 * uses them.
 */
#include "game/stickers/nrbf_reader.h"

#include <utility>

#include "game/stickers/nrbf_record_type.h"

using JVT::Common::Expected;
using JVT::Common::Failure;

namespace {

constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr int kMaxLengthBytes = 5;

std::string At(std::size_t offset) {
  return " at byte " + std::to_string(offset);
}

}  // namespace

Expected<LocalData> NrbfReader::Read(std::span<const std::uint8_t> bytes) {
  return NrbfReader(bytes).ReadMessage();
}

Expected<LocalData> NrbfReader::ReadMessage() {
  ReadHeader();
  while (!Failed()) {
    // Start of the record, kept because the type byte moves the offset on and the messages name
    // where the record began.
    const std::size_t at = offset;
    if (at == bytes.size()) {
      Fail("the message stops" + At(at) + " before its end record");
      break;
    }
    const std::uint8_t type = Byte();
    switch (static_cast<NrbfRecordType>(type)) {
      case NrbfRecordType::MessageEnd:
        // The root is looked up only now because its data array may come after the LocalData that
        // refers to it.
        return RootRecord();
      case NrbfRecordType::BinaryLibrary:
        ReadLibrary(at);
        break;
      case NrbfRecordType::ClassWithMembersAndTypes:
        ReadLocalData(at);
        break;
      case NrbfRecordType::ArraySingleString:
        ReadStringArray(at);
        break;
      default:
        Fail("record type " + std::to_string(type) + At(at) + " does not belong in a saved-data file");
    }
  }
  // The loop is left without a return only after a failure, so there is a reason to hand back
  // here.
  return Failure{failure};
}

// Follows two links: with root id 1, dataArrayOf[1] = 3 and stringArrays[3] holds the JSON text.
// Either link can be absent in a message whose records were each well formed.
Expected<LocalData> NrbfReader::RootRecord() const {
  auto root = dataArrayOf.find(rootId);
  if (root == dataArrayOf.end())
    return Failure{"the root object " + std::to_string(rootId) + " is not a LocalData"};
  auto array = stringArrays.find(root->second);
  if (array == stringArrays.end()) {
    return Failure{"the data array " + std::to_string(root->second) + " of the root is missing"};
  }
  LocalData record;
  record.data[0] = array->second;
  return record;
}

void NrbfReader::ReadHeader() {
  if (bytes.empty() || bytes[0] != static_cast<std::uint8_t>(NrbfRecordType::SerializationHeader)) {
    Fail("the file does not begin with a message header");
    return;
  }
  // Steps over the type byte that was checked above.
  Byte();
  rootId = Int32();
  Int32();  // header id: only meaningful for remoting calls
  const std::int32_t major = Int32();
  const std::int32_t minor = Int32();
  // Without this test a header cut short would be reported as a wrong version, since failed reads
  // give 0.
  if (Failed()) return;
  if (major != kMajorVersion || minor != kMinorVersion) {
    Fail("message version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
  } else if (rootId <= 0) {
    Fail("the root id " + std::to_string(rootId) + " is not positive");
  }
}

void NrbfReader::ReadLibrary(std::size_t at) {
  const std::int32_t id = Int32();
  String();  // any module name will do: the class name is what identifies the record
  if (Failed()) return;
  if (id <= 0 || !libraryIds.insert(id).second) {
    Fail("library id " + std::to_string(id) + At(at) + " is not positive and unique");
  }
}

void NrbfReader::ReadLocalData(std::size_t at) {
  const std::int32_t id = Int32();
  ClaimObjectId(id, at);
  const std::string name = String();
  if (Failed()) return;
  if (name != LocalData::kClassName) {
    Fail("class '" + name + "'" + At(at) + " is not " + std::string(LocalData::kClassName));
    return;
  }
  const std::int32_t memberCount = Int32();
  if (Failed()) return;
  if (memberCount != 1) {
    Fail("LocalData" + At(at) + " has " + std::to_string(memberCount) + " members instead of 1");
    return;
  }
  const std::string member = String();
  const std::uint8_t memberType = Byte();
  const std::int32_t libraryId = Int32();
  if (Failed()) return;
  if (member != LocalData::kMemberName || memberType != kNrbfStringArrayMemberType) {
    Fail("LocalData" + At(at) + " has no string array member '" + std::string(LocalData::kMemberName) + "'");
    return;
  }
  // Library records must come before the class that names them; a later declaration does not
  // count.
  if (!libraryIds.contains(libraryId)) {
    Fail("LocalData" + At(at) + " names library " + std::to_string(libraryId) +
         ", which is not declared before it");
    return;
  }
  const std::size_t valueAt = offset;
  const std::uint8_t value = Byte();
  switch (static_cast<NrbfRecordType>(value)) {
    case NrbfRecordType::MemberReference:
      // Only the id is noted, as the array it names may not have been read yet. RootRecord finds
      // out whether it exists.
      dataArrayOf[id] = Int32();
      break;
    case NrbfRecordType::ArraySingleString:
      // The array can also stand inline in place of the reference; its type byte is already
      // consumed, as ReadStringArray expects.
      dataArrayOf[id] = ReadStringArray(valueAt);
      break;
    // A null array fails the read, whereas a null element within the array is accepted as an empty
    // string.
    case NrbfRecordType::ObjectNull:
      Fail("LocalData" + At(at) + " has no data array");
      break;
    default:
      Fail("record type " + std::to_string(value) + At(valueAt) + " cannot be the data of LocalData");
  }
}

std::int32_t NrbfReader::ReadStringArray(std::size_t at) {
  const std::int32_t id = Int32();
  ClaimObjectId(id, at);
  const std::int32_t length = Int32();
  // The id returned after a failure has no effect, because the whole read then ends in that
  // failure.
  if (Failed()) return id;
  if (length != 1) {
    Fail("string array" + At(at) + " has " + std::to_string(length) + " elements instead of 1");
    return id;
  }
  ReadArrayElement(id);
  return id;
}

void NrbfReader::ReadArrayElement(std::int32_t arrayId) {
  const std::size_t at = offset;
  const std::uint8_t type = Byte();
  // A plain ObjectNull record carries no count and stands for one null; the other two null records
  // overwrite this with their own.
  std::int32_t nullCount = 1;
  switch (static_cast<NrbfRecordType>(type)) {
    case NrbfRecordType::BinaryObjectString: {
      const std::int32_t id = Int32();
      ClaimObjectId(id, at);
      stringArrays[arrayId] = String();
      return;
    }
    case NrbfRecordType::ObjectNull:
      break;
    case NrbfRecordType::ObjectNullMultiple256:
      nullCount = Byte();
      break;
    case NrbfRecordType::ObjectNullMultiple:
      nullCount = Int32();
      break;
    default:
      Fail("record type " + std::to_string(type) + At(at) + " cannot be an element of the data array");
      return;
  }
  if (Failed()) return;
  // The array has one slot, so a run of 0 would leave it unfilled and a run of 2 would overrun it.
  if (nullCount != 1) {
    Fail("a run of " + std::to_string(nullCount) + " nulls" + At(at) + " does not fit an array of 1");
    return;
  }
  stringArrays[arrayId] = "";
}

// Arrays, strings and LocalData objects share one set of ids, so a later record cannot replace an
// entry in either map. Library ids are kept in a set of their own.
void NrbfReader::ClaimObjectId(std::int32_t id, std::size_t at) {
  if (Failed()) return;
  if (id <= 0 || !objectIds.insert(id).second) {
    Fail("object id " + std::to_string(id) + At(at) + " is not positive and unique");
  }
}

std::uint8_t NrbfReader::Byte() {
  if (Failed()) return 0;
  if (offset >= bytes.size()) {
    Fail("the file ends" + At(offset) + " inside a record");
    return 0;
  }
  return bytes[offset++];
}

std::int32_t NrbfReader::Int32() {
  std::uint32_t value = 0;
  // Low byte first: 2C 01 00 00 gives 0x2C + 0x01 * 256 = 300. Widening to unsigned before the
  // shift keeps the top byte out of a sign bit.
  for (int shift = 0; shift < 32; shift += 8) value |= static_cast<std::uint32_t>(Byte()) << shift;
  return static_cast<std::int32_t>(value);
}

std::string NrbfReader::String() {
  const std::size_t at = offset;
  std::uint32_t length = 0;
  // Each byte gives 7 bits, low group first, and its high bit says that another follows: AC 02
  // gives 44 + (2 << 7) = 300. The limit on the fifth byte also rules out its high bit, so the
  // loop cannot reach a sixth.
  for (int i = 0;; ++i) {
    const std::uint8_t group = Byte();
    if (Failed()) return {};
    // The fifth byte may carry only the top 3 bits of a 31-bit length.
    if (i == kMaxLengthBytes - 1 && group > 0x07) {
      Fail("the length of the string" + At(at) + " is malformed");
      return {};
    }
    length |= static_cast<std::uint32_t>(group & 0x7F) << (7 * i);
    if ((group & 0x80) == 0) break;
  }
  // Compared with what is left, not as offset + length, so the sum cannot overflow. Byte never
  // moves the offset past the end, so the subtraction cannot wrap. This runs before the copy, so a
  // false length allocates nothing.
  if (length > bytes.size() - offset) {
    Fail("the string" + At(at) + " claims " + std::to_string(length) + " bytes; only " +
         std::to_string(bytes.size() - offset) + " are left");
    return {};
  }
  std::string text(reinterpret_cast<const char*>(bytes.data() + offset), length);
  offset += length;
  return text;
}

void NrbfReader::Fail(std::string reason) {
  if (!Failed()) failure = std::move(reason);
}
