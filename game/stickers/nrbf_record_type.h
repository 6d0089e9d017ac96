#pragma once

#include <cstdint>

/// The record kinds of a binary object-graph message that a saved-data file uses.
enum class NrbfRecordType : std::uint8_t {
  SerializationHeader = 0,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySingleString = 17,
};

/// The member type of a single-dimension string array in a class record's type list.
constexpr std::uint8_t kNrbfStringArrayMemberType = 6;
