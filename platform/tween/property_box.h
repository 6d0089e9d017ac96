#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/tween/property.h"

namespace tween {

/// Where a box keeps its property; the owning slot stores it beside its other hot fields.
enum class PropertyPlace : uint8_t { None, Inline, Heap };

/// Holds a tween's property in place: a getter and a setter that capture up to two words
/// each, with a from and a to value of up to three floats, fit; a larger property is made
/// on the heap and the box keeps the pointer.
class PropertyBox {
 public:
  static constexpr size_t kInlineSize = 64;

  PropertyBox() = default;
  PropertyBox(const PropertyBox&) = delete;
  PropertyBox& operator=(const PropertyBox&) = delete;

  /// Makes the property in the empty box and says where it went.
  template <typename P, typename... Args>
  PropertyPlace Emplace(Args&&... args) {
    if constexpr (sizeof(P) <= kInlineSize && alignof(P) <= kAlignment) {
      [[maybe_unused]] Property* made = new (storage) P(std::forward<Args>(args)...);
      assert(static_cast<void*>(made) == static_cast<void*>(storage) &&
             "a property's base sits at its start");
      return PropertyPlace::Inline;
    } else {
      new (storage) Property*(new P(std::forward<Args>(args)...));
      return PropertyPlace::Heap;
    }
  }

  Property* Get(PropertyPlace place) {
    if (place == PropertyPlace::Inline) return std::launder(reinterpret_cast<Property*>(storage));
    if (place == PropertyPlace::Heap) return *std::launder(reinterpret_cast<Property**>(storage));
    return nullptr;
  }

  void Destroy(PropertyPlace place) {
    if (place == PropertyPlace::Inline) Get(place)->~Property();
    if (place == PropertyPlace::Heap) delete Get(place);
  }

 private:
  static constexpr size_t kAlignment = alignof(void*);

  alignas(kAlignment) std::byte storage[kInlineSize];
};

}  // namespace tween
