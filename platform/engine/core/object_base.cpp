/*
 * Keeps a process-wide table that turns ids into object pointers. Constructing an ObjectBase
 * claims a slot and destroying it frees the slot and raises its generation, so ids held elsewhere
 * stop matching. Nothing here locks, so calls must not overlap between threads.
 */
#include "platform/engine/core/object_base.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
  ObjectBase* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};

// Never destroyed: objects owned by other statics may still unregister while the
// program exits, whatever order the statics go in.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

// Registration happens before derived constructors run, so Find can already return an object that
// is still being built.
ObjectBase::ObjectBase() : id_(ObjectRegistry::Register(this)) {}

ObjectBase::~ObjectBase() {
  ObjectRegistry::Unregister(id_);
}

ObjectId ObjectRegistry::Register(ObjectBase* object) {
  Table& table = TheTable();
  uint32_t index;
  // The slot freed last is reused first, which keeps the table as small as the peak number of live
  // objects.
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  table.slots[index].object = object;
  ++table.live;
  return {index, table.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  Table& table = TheTable();
  // Catches an id that was already unregistered, which would otherwise put its slot on the free
  // list twice.
  assert(id.index < table.slots.size() && table.slots[id.index].generation == id.generation);
  Slot& slot = table.slots[id.index];
  slot.object = nullptr;
  // Skip generation 0: it means "no object" in an ObjectId.
  if (++slot.generation == 0) slot.generation = 1;
  table.freeSlots.push_back(id.index);
  --table.live;
}

ObjectBase* ObjectRegistry::Find(ObjectId id) {
  if (id.IsNull()) return nullptr;
  Table& table = TheTable();
  if (id.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.index];
  // If the object at slot 3, generation 1, dies and the slot is reused, the new id is (3, 2) and
  // the old one finds nothing.
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t ObjectRegistry::LiveCount() {
  return TheTable().live;
}

}  // namespace engine
