#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// Names a scene object or component by slot and generation. An id whose slot has
/// been reused for something else reads as absent.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 = no object

  constexpr bool IsNull() const { return generation == 0; }
  constexpr uint64_t Packed() const { return (static_cast<uint64_t>(generation) << 32) | index; }
  static constexpr ObjectId FromPacked(uint64_t packed) {
    return {static_cast<uint32_t>(packed & 0xffffffffu), static_cast<uint32_t>(packed >> 32)};
  }
  constexpr bool operator==(const ObjectId&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
  size_t operator()(const engine::ObjectId& id) const noexcept { return std::hash<uint64_t>()(id.Packed()); }
};
