/*
 * Writes a LocalData as the message that NrbfReader accepts: header, library, class, string array,
 * end record. The ids are fixed because the message always has the same few objects, and
 * ByteBuffer collects the bytes until Take moves them out. The order matters, since the reader
 * wants the library declared before the class that names it.
 */
#include "game/stickers/nrbf_writer.h"

#include <utility>

#include "game/stickers/nrbf_record_type.h"

namespace {

// Root, array and string ids must be positive and differ from each other, or the reader rejects
// the message.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kArrayId = 3;
constexpr std::int32_t kStringId = 4;
constexpr std::int32_t kNoHeaderId = -1;

class ByteBuffer {
 public:
  void Record(NrbfRecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Byte(std::uint8_t value) { bytes.push_back(value); }
  void Int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(bits >> shift));
  }
  /// UTF-8 bytes after their count in 7-bit groups, low group first.
  void String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
      // The cast keeps the low 8 bits, with the high bit set to announce another byte: 300 is
      // written as AC, then 02.
      Byte(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes); }

 private:
  std::vector<std::uint8_t> bytes;
};

}  // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const LocalData& data) {
  ByteBuffer out;
  out.Record(NrbfRecordType::SerializationHeader);
  out.Int32(kRootId);
  out.Int32(kNoHeaderId);
  // Major version 1, then minor version 0, the pair the reader checks for.
  out.Int32(1);
  out.Int32(0);

  out.Record(NrbfRecordType::BinaryLibrary);
  out.Int32(kLibraryId);
  out.String(kLibraryName);

  out.Record(NrbfRecordType::ClassWithMembersAndTypes);
  out.Int32(kRootId);
  out.String(LocalData::kClassName);
  out.Int32(1);
  out.String(LocalData::kMemberName);
  out.Byte(kNrbfStringArrayMemberType);
  out.Int32(kLibraryId);
  // Points ahead to the array written next, under the same id.
  out.Record(NrbfRecordType::MemberReference);
  out.Int32(kArrayId);

  out.Record(NrbfRecordType::ArraySingleString);
  out.Int32(kArrayId);
  out.Int32(1);
  // An empty text is stored as a null element, which reads back as an empty string.
  if (data.data[0].empty()) {
    out.Record(NrbfRecordType::ObjectNull);
  } else {
    out.Record(NrbfRecordType::BinaryObjectString);
    out.Int32(kStringId);
    out.String(data.data[0]);
  }

  out.Record(NrbfRecordType::MessageEnd);
  return out.Take();
}
