/*
 * Gives every engine object a slot in one process-wide table, reusing freed slots before growing
 * it, so that a slot and generation pair can later be checked for liveness.
 */
#include "engine/engine_object.h"

#include <vector>

namespace sitewalk {
namespace {

using Slot = internal::ObjectSlot;

// Generations start at 1 so that a default reference (generation 0) never resolves.
struct SlotTable {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  size_t live = 0;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

EngineObject::EngineObject() {
  Register();
}

EngineObject::EngineObject(const EngineObject&) {
  Register();
}

void EngineObject::Register() {
  SlotTable& table = Table();
  if (table.free.empty()) {
    table.slots.push_back({});
    slot_ = static_cast<uint32_t>(table.slots.size() - 1);
    // Growth can reallocate the vector, so the pointer and count that Resolve reads are published
    // again; reusing a slot changes neither.
    internal::objectSlots = {table.slots.data(), static_cast<uint32_t>(table.slots.size())};
  } else {
    slot_ = table.free.back();
    table.free.pop_back();
  }
  Slot& slot = table.slots[slot_];
  slot.object = this;
  // A slot last used at generation 1 comes back as 2, so references still holding 1 stop matching.
  slot.generation += 1;
  if (slot.generation == 0) slot.generation = 1;
  generation_ = slot.generation;
  ++table.live;
}

EngineObject::~EngineObject() {
  SlotTable& table = Table();
  // The generation stays until the slot is reused; meanwhile this null makes old references
  // resolve to nothing.
  table.slots[slot_].object = nullptr;
  table.free.push_back(slot_);
  --table.live;
}

size_t EngineObject::LiveCount() {
  return Table().live;
}

}  // namespace sitewalk
