#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

// Hand-made saved-data messages, laid out record by record from the published format, so
// that the reader and the writer are checked against the format and not against each other.

/// Bytes from hex pairs, with "quoted" runs taken as their UTF-8 bytes; spaces are ignored.
inline std::vector<std::uint8_t> Bytes(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    ADD_FAILURE() << "not a hex digit: " << c;
    return 0;
  };
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\n') {
      ++i;
    } else if (text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      bytes.insert(bytes.end(), text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                   text.begin() + static_cast<std::ptrdiff_t>(close));
      i = close + 1;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(nibble(text[i]) * 16 + nibble(text[i + 1])));
      i += 2;
    }
  }
  return bytes;
}

inline std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

/// The records of a saved-data message, each replaceable by a test.
struct NrbfMessage {
  std::vector<std::uint8_t> header = Bytes("00 01000000 FFFFFFFF 01000000 00000000");
  std::vector<std::uint8_t> library =
      Bytes(R"(0C 02000000 3C "Pimbo, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")");
  std::vector<std::uint8_t> localData = Bytes(R"(05 01000000 09 "LocalData" 01000000 04 "data" 06 02000000)");
  std::vector<std::uint8_t> dataValue = Bytes("09 03000000");
  std::vector<std::uint8_t> array = Bytes("11 03000000 01000000");
  std::vector<std::uint8_t> element = Bytes(R"(06 04000000 02 "hi")");
  std::vector<std::uint8_t> end = Bytes("0B");

  std::vector<std::uint8_t> Build() const {
    return header + library + localData + dataValue + array + element + end;
  }
};
