#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/engine_object.h"
#include "platform/transform.h"

namespace sitewalk {

class Engine;

// A named object of a scene with a pose and components. Inactive objects (object templates) get no
// hook calls; their clones are active.
class SceneObject final : public EngineObject {
 public:
  SceneObject(Engine& engine, std::string name, bool active);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  bool active() const { return active_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }
  // Whether a destroy request is waiting for the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

  // Adds a component of kind T built from `args`.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }

  // The first component of kind T on this object, or nullptr.
  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if constexpr (std::is_final_v<T>) {
        // A final kind has no kinds below it, so its exact type answers what a cast would: one
        // comparison instead of a walk of the class graph, on paths that look every frame.
        const Component& held = *component;
        if (typeid(held) == typeid(T)) return static_cast<T*>(component.get());
      } else if (auto* match = dynamic_cast<T*>(component.get())) {
        return match;
      }
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The object's name: its text form in log lines.
  std::string ToString() const override { return name_; }

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);

  Engine& engine_;
  std::string name_;
  bool active_;
  bool destroyRequested_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

using ObjectRef = Ref<SceneObject>;

}  // namespace sitewalk
