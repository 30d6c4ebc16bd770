#pragma once

#include <cstdint>
#include <string>

namespace sitewalk {

class EngineObject;

namespace internal {

struct ObjectSlot {
  EngineObject* object = nullptr;
  uint32_t generation = 0;
};

// Where the process-wide table of slots stands now, for lookups without a call: references are
// resolved several times a frame.
struct ObjectSlots {
  const ObjectSlot* slots = nullptr;
  uint32_t count = 0;
};
inline constinit ObjectSlots objectSlots;

}  // namespace internal

// Base of everything the engine can hand out references to: scene objects and components. Each
// one holds a slot in a process-wide table; the slot's generation changes when the object goes,
// which is how stale references find out.
class EngineObject {
 public:
  EngineObject();
  // A copy is a new object with a slot of its own.
  EngineObject(const EngineObject&);
  EngineObject& operator=(const EngineObject&) { return *this; }
  virtual ~EngineObject();

  // The text form used in log lines; it always carries the scene object's name.
  virtual std::string ToString() const = 0;

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  // The live object of a slot and generation, or nullptr once it has gone.
  static EngineObject* Resolve(uint32_t slot, uint32_t generation) {
    const internal::ObjectSlots& table = internal::objectSlots;
    if (slot >= table.count) return nullptr;
    const internal::ObjectSlot& entry = table.slots[slot];
    return entry.generation == generation ? entry.object : nullptr;
  }
  // Objects alive in the whole process, for leak checks.
  static size_t LiveCount();

 private:
  void Register();

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// A liveness-checked reference. It tests as nothing once its object has been destroyed (at the end
// of the frame of the destroy request) or its scene unloaded; two references are equal when they
// name the same live object or are both nothing or dead.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit, as a null pointer is
  Ref(T* object) {        // NOLINT: implicit, as a pointer is
    if (object) {
      slot_ = object->slot();
      generation_ = object->generation();
    }
  }
  Ref(T& object) : Ref(&object) {}  // NOLINT
  template <typename U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT: upcasts

  T* get() const {
    return generation_ == 0 ? nullptr : static_cast<T*>(EngineObject::Resolve(slot_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace sitewalk
