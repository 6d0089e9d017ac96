/*
 * Converts between sample buffers and the bytes of a RIFF/WAVE file. Write builds the whole file
 * in memory before storing it; Read loads the whole file, then walks its chunks, remembering the
 * format until the samples turn up. The helpers place bytes lowest first by hand, so the host's
 * byte order does not matter.
 */
#include "tools/sound_build/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/core/log.h"

namespace sound_build {
namespace {

void PutU16(std::vector<char>& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void PutU32(std::vector<char>& out, uint32_t value) {
  PutU16(out, static_cast<uint16_t>(value & 0xFFFF));
  PutU16(out, static_cast<uint16_t>(value >> 16));
}

// Copies exactly four characters without a terminator, hence the trailing space in "fmt ".
void PutTag(std::vector<char>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// Going through uint8_t stops bytes from 0x80 up being sign-extended where char is signed. The
// caller must make sure four bytes are there.
uint32_t GetU32(const std::vector<char>& in, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(in[at + i]);
  return value;
}

uint16_t GetU16(const std::vector<char>& in, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(in[at]) | (static_cast<uint8_t>(in[at + 1]) << 8));
}

}  // namespace

bool WavFile::Write(const std::filesystem::path& path, const AudioBuffer& buffer) {
  auto dataBytes = static_cast<uint32_t>(buffer.samples.size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts everything after the first 8 bytes: 100 samples take 200 bytes, so this holds 236.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<uint32_t>(buffer.sampleRate));
  // Bytes per second, followed by bytes per frame and bits per sample; all three must agree with
  // mono 16-bit data.
  PutU32(out, static_cast<uint32_t>(buffer.sampleRate * 2));
  PutU16(out, 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float sample : buffer.samples) {
    // Clamping before scaling keeps the value within int16_t: 1 becomes 32767 and -1 becomes
    // -32767.
    auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    PutU16(out, static_cast<uint16_t>(value));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // A failed open or write leaves the stream in a failed state, so this one check covers both.
  if (!file.flush()) {
    engine::Log::Error("Sounds: cannot write " + path.string());
    return false;
  }
  return true;
}

std::optional<AudioBuffer> WavFile::Read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, which the size check below turns away.
  std::vector<char> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (in.size() < 12 || std::memcmp(in.data(), "RIFF", 4) != 0 ||
      std::memcmp(in.data() + 8, "WAVE", 4) != 0) {
    engine::Log::Error("Sounds: " + path.string() + " is not a WAV file");
    return std::nullopt;
  }
  int channels = 0, sampleRate = 0, bits = 0;
  for (size_t at = 12; at + 8 <= in.size();) {
    uint32_t size = GetU32(in, at + 4);
    size_t body = at + 8;
    // A chunk claiming more than the file holds is cut to what is there, so a truncated recording
    // still yields its frames.
    if (body + size > in.size()) size = static_cast<uint32_t>(in.size() - body);
    if (std::memcmp(in.data() + at, "fmt ", 4) == 0 && size >= 16) {
      channels = GetU16(in, body + 2);
      sampleRate = static_cast<int>(GetU32(in, body + 4));
      bits = GetU16(in, body + 14);
      // Any format code but 1 clears the bit depth, which makes the data branch give up.
      if (GetU16(in, body) != 1) bits = 0;
    } else if (std::memcmp(in.data() + at, "data", 4) == 0) {
      // Also stops when the data comes before a usable format chunk, as the fields are then still
      // zero.
      if (channels <= 0 || sampleRate <= 0 || bits != 16) break;
      AudioBuffer buffer{sampleRate, {}};
      // A partial last frame is dropped: 10 bytes of stereo make 2 frames.
      size_t frames = size / (2 * static_cast<size_t>(channels));
      buffer.samples.resize(frames);
      for (size_t frame = 0; frame < frames; ++frame) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel) {
          // -32768 / 32767 falls just below -1, so it is held there.
          sum += std::max(
              -1.0f, static_cast<int16_t>(GetU16(in, body + (frame * channels + channel) * 2)) / 32767.0f);
        }
        buffer.samples[frame] = sum / static_cast<float>(channels);
      }
      return buffer;
    }
    // Chunks are padded to an even length that their size leaves out: a 5-byte body is followed by
    // one extra byte.
    at = body + size + (size & 1);
  }
  engine::Log::Error("Sounds: " + path.string() + " holds no 16-bit PCM samples");
  return std::nullopt;
}

}  // namespace sound_build
