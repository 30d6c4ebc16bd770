#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_object.h"
#include "engine/routine.h"

namespace sitewalk {

class Engine;
class SceneObject;
struct Transform;

// Which of the per-frame hooks a component kind has.
struct HookSet {
  bool frame = false;  // OnFrame
  bool gui = false;    // OnGui
};

// A behaviour attached to a scene object. The engine calls the hooks: OnCreate when the component
// is added (or, for scene content, once the whole scene has been built), OnStart before its first
// frame, OnFrame every frame, OnGui on every GUI pass after the frame's OnFrame calls, OnDestroy
// when it goes. An exception escaping a hook is reported through the engine logger and the frame
// goes on. OnFrame and OnGui are called only for a component whose Hooks() names them, so that
// the frame walks no component without them; every base hook is empty.
class Component : public EngineObject {
 public:
  Component() = default;
  // A copy (for cloning) belongs to no object yet, has not started and runs no routines.
  Component(const Component& other) : EngineObject(other) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  // Runs the routine's first pass at once; later passes run after its waits, while this lives.
  void StartRoutine(Routine routine);

  // "<object name> <kind>", e.g. "Arciere (clone) <anchor>".
  std::string ToString() const override;
  virtual std::string_view KindName() const { return "component"; }

  // A copy of this component of the same kind, for cloning its object.
  virtual std::unique_ptr<Component> Copy() const = 0;

 protected:
  // Read once, when the component starts; a kind that overrides OnFrame or OnGui says so here.
  virtual HookSet Hooks() const { return {}; }
  virtual void OnCreate() {}
  virtual void OnStart() {}
  // Empty, and out of line so that the frame loop does not test for them before each call.
  virtual void OnFrame();
  virtual void OnGui();
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class SceneObject;

  SceneObject* owner_ = nullptr;
  bool created_ = false;
  bool started_ = false;
  HookSet hooks_;
  std::vector<Routine> routines_;
};

// Gives a component kind its Copy.
template <typename Derived>
class ComponentOf : public Component {
 public:
  std::unique_ptr<Component> Copy() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace sitewalk
