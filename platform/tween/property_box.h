#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "platform/tween/property.h"

namespace tween {

/// Holds a tween's property in place: a getter and a setter that capture up to two words
/// each, with a from and a to value of up to three floats, fit. A larger property is made
/// on the heap and reached through a small forwarder kept in place, so the box always
/// holds a Property at its start. The owning slot keeps whether it holds one at all.
class PropertyBox {
 public:
  static constexpr size_t kInlineSize = 64;

  PropertyBox() = default;
  PropertyBox(const PropertyBox&) = delete;
  PropertyBox& operator=(const PropertyBox&) = delete;

  /// Makes the property in the empty box.
  template <typename P, typename... Args>
  void Emplace(Args&&... args) {
    if constexpr (sizeof(P) <= kInlineSize && alignof(P) <= kAlignment) {
      [[maybe_unused]] Property* made = new (storage) P(std::forward<Args>(args)...);
      assert(static_cast<void*>(made) == static_cast<void*>(storage) &&
             "a property's base sits at its start");
    } else {
      EmplaceForwarder(std::make_unique<P>(std::forward<Args>(args)...));
    }
  }

  /// A property that sets nothing, for a tween that only takes time.
  void EmplaceNothing();

  /// The property made by the last Emplace; only while the box holds one.
  Property& Get() { return *std::launder(reinterpret_cast<Property*>(storage)); }
  void Destroy() { Get().~Property(); }

 private:
  static constexpr size_t kAlignment = alignof(void*);

  // Out of line on purpose: the frame loop's code then knows no concrete property type
  // and makes a plain virtual call instead of guessing at one.
  void EmplaceForwarder(std::unique_ptr<Property> held);

  alignas(kAlignment) std::byte storage[kInlineSize];
};

}  // namespace tween
