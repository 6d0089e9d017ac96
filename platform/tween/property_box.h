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
  /// Room for a getter and a setter that capture a pointer or two, and a from and a to value.
  static constexpr size_t kInlineSize = 56;

  PropertyBox() = default;
  PropertyBox(const PropertyBox&) = delete;
  PropertyBox& operator=(const PropertyBox&) = delete;
  ~PropertyBox() { Reset(); }

  template <typename P, typename... Args>
  P& Emplace(Args&&... args) {
    Reset();
    P* made;
    if constexpr (sizeof(P) <= kInlineSize && alignof(P) <= alignof(void*)) {
      made = new (storage) P(std::forward<Args>(args)...);
    } else {
      made = new P(std::forward<Args>(args)...);
    }
    property = made;
    return *made;
  }

  void Reset() {
    if (!property) return;
    if (IsInline()) {
      property->~Property();
    } else {
      delete property;
    }
    property = nullptr;
  }

  Property* Get() const { return property; }
  explicit operator bool() const { return property != nullptr; }
  Property* operator->() const { return property; }

 private:
  bool IsInline() const {
    const auto* at = reinterpret_cast<const std::byte*>(property);
    return at >= storage && at < storage + kInlineSize;
  }

  Property* property = nullptr;
  alignas(void*) std::byte storage[kInlineSize];
};

}  // namespace tween
