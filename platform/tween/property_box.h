#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "platform/tween/property.h"

namespace tween {

/// Holds a tween's property in place when it is small (the usual getter/setter pair of
/// lambdas), so starting a tween in a reused slot allocates nothing; larger ones go to the heap.
class PropertyBox {
 public:
  static constexpr size_t kInlineSize = 96;

  PropertyBox() = default;
  PropertyBox(const PropertyBox&) = delete;
  PropertyBox& operator=(const PropertyBox&) = delete;
  ~PropertyBox() { Reset(); }

  template <typename P, typename... Args>
  P& Emplace(Args&&... args) {
    Reset();
    if constexpr (sizeof(P) <= kInlineSize && alignof(P) <= alignof(std::max_align_t)) {
      P* made = new (storage) P(std::forward<Args>(args)...);
      property = made;
      return *made;
    } else {
      P* made = new P(std::forward<Args>(args)...);
      property = made;
      onHeap = true;
      return *made;
    }
  }

  void Reset() {
    if (!property) return;
    if (onHeap) {
      delete property;
    } else {
      property->~Property();
    }
    property = nullptr;
    onHeap = false;
  }

  Property* Get() const { return property; }
  explicit operator bool() const { return property != nullptr; }
  Property* operator->() const { return property; }

 private:
  Property* property = nullptr;
  bool onHeap = false;
  alignas(std::max_align_t) std::byte storage[kInlineSize];
};

}  // namespace tween
