/*
 * Builds the two properties a box can hold besides a caller's own type: one that passes calls on
 * to a heap-made property, and one that does nothing.
 */
#include "platform/tween/property_box.h"

namespace tween {
namespace {

class HeapProperty final : public Property {
 public:
  explicit HeapProperty(std::unique_ptr<Property> held) : held(std::move(held)) {}
  void Capture() override { held->Capture(); }
  void Apply(float progress) override { held->Apply(progress); }

 private:
  std::unique_ptr<Property> held;
};

class NoProperty final : public Property {
 public:
  void Capture() override {}
  void Apply(float) override {}
};

}  // namespace

void PropertyBox::EmplaceForwarder(std::unique_ptr<Property> held) {
  static_assert(sizeof(HeapProperty) <= kInlineSize);
  // The forwarder owns the heap property, so PropertyBox::Destroy frees both through the virtual
  // destructor.
  new (storage) HeapProperty(std::move(held));
}

void PropertyBox::EmplaceNothing() {
  new (storage) NoProperty();
}

}  // namespace tween
