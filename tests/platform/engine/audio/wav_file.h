#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace engine {

inline void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

/// A mono 16-bit PCM file of silence; at 8000 frames a second, lengths in eighths of a second are exact.
inline void WriteWav(const std::filesystem::path& path, std::uint32_t frames) {
  constexpr std::uint32_t kRate = 8000;
  std::ofstream out(path, std::ios::binary);
  out << "RIFF";
  PutLittleEndian(out, 36 + frames * 2, 4);
  out << "WAVEfmt ";
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // PCM
  PutLittleEndian(out, 1, 2);  // mono
  PutLittleEndian(out, kRate, 4);
  PutLittleEndian(out, kRate * 2, 4);
  PutLittleEndian(out, 2, 2);
  PutLittleEndian(out, 16, 2);
  out << "data";
  PutLittleEndian(out, frames * 2, 4);
  for (std::uint32_t i = 0; i < frames * 2; ++i) out.put(0);
}

}  // namespace engine
