/*
 * Builds scene objects and takes ownership of their components, telling the engine only about
 * those on active objects.
 */
#include "engine/scene_object.h"

#include "engine/engine.h"

namespace sitewalk {

SceneObject::SceneObject(Engine& engine, std::string name, bool active)
    : engine_(engine), name_(std::move(name)), active_(active) {}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> component) {
  // Owner and list entry are set before the engine is told, so the component is already reachable
  // through its object.
  component->owner_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  if (active_) engine_.Attached(attached);
}

}  // namespace sitewalk
