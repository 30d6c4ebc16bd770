/*
 * Runs a scene on a fixed-step clock, with destroys and requested scene loads held back to the end
 * of the frame. Objects own their components, while `components_` and the call lists hold raw
 * pointers, so a removal must drop those pointers or mark the lists stale. Scene builds and clones
 * queue new components in `createdDuringBuild_` and create them once all are in place. Counters
 * and flags let a frame skip idle phases and must be kept in step with the lists.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/camera.h"
#include "engine/log.h"
#include "platform/dialogs.h"
#include "platform/host.h"
#include "platform/note_sink.h"

namespace sitewalk {
namespace {

Engine* currentEngine = nullptr;

}  // namespace

// A rate of zero or less falls back to 60, which keeps the division in Step valid.
Engine::Engine(Host* host, int framesPerSecond)
    : host_(host), framesPerSecond_(framesPerSecond > 0 ? framesPerSecond : 60) {
  if (currentEngine) throw std::logic_error("an engine is already running in this process");
  currentEngine = this;
}

Engine::~Engine() {
  // Unloading comes first, so that OnDestroy hooks can still reach this engine through Current().
  UnloadScene();
  currentEngine = nullptr;
}

Engine& Engine::Current() {
  if (!currentEngine) throw std::logic_error("no engine is running");
  return *currentEngine;
}

Host& Engine::host() const {
  if (!host_) throw std::logic_error("this engine runs without a host");
  return *host_;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  scenes_.push_back({std::move(name), std::move(builder)});
}

const Engine::SceneEntry* Engine::FindScene(std::string_view name) const {
  for (const SceneEntry& entry : scenes_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

bool Engine::CanLoadScene(std::string_view name) const {
  return FindScene(name) != nullptr;
}

void Engine::LoadScene(std::string_view name) {
  const SceneEntry* entry = FindScene(name);
  if (!entry) {
    const std::string note = "no scene named \"" + std::string(name) + "\"; the load is ignored";
    if (host_) {
      host_->Note(note);
    } else {
      NoteOnStandardError(note);
    }
    return;
  }
  // Only remembered here; EndOfFrame does the work. A later request in the same frame replaces
  // this one.
  pendingScene_ = entry;
}

std::string_view Engine::pendingSceneName() const {
  return pendingScene_ ? std::string_view(pendingScene_->name) : std::string_view();
}

void Engine::Boot() {
  if (scenes_.empty()) throw std::logic_error("no scene registered");
  UnloadScene();
  BuildScene(scenes_.front());
}

SceneObject& Engine::CreateObject(std::string name, bool active) {
  ++structureRevision_;
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), active));
  return *objects_.back();
}

SceneObject& Engine::Clone(const SceneObject& original, glm::vec3 position, glm::quat rotation) {
  ++structureRevision_;
  objects_.push_back(
      std::make_unique<SceneObject>(*this, original.name() + std::string(kCloneMark), true));
  SceneObject& clone = *objects_.back();
  clone.transform() = original.transform();
  clone.transform().position = position;
  clone.transform().rotation = rotation;
  // Copy every component before any creation call runs, so that each sees the whole clone.
  bool wasBuilding = building_;
  building_ = true;
  std::vector<Component*> before;
  // Sets aside the queue of a scene build that may be under way, so that `copied` receives this
  // clone's components alone.
  before.swap(createdDuringBuild_);
  for (const auto& component : original.components()) clone.Attach(component->Copy());
  std::vector<Component*> copied;
  copied.swap(createdDuringBuild_);
  createdDuringBuild_.swap(before);
  building_ = wasBuilding;
  for (Component* component : copied) {
    // Within a scene build the copies join the outer queue and wait for the whole scene; otherwise
    // they are created now.
    if (building_) {
      createdDuringBuild_.push_back(component);
    } else {
      CreateComponent(*component);
    }
  }
  if (host_) host_->ObjectCloned(clone);
  return clone;
}

void Engine::Destroy(SceneObject& object) {
  // Only marks the object, so pointers to it hold for the rest of the frame and a repeated request
  // changes nothing.
  object.destroyRequested_ = true;
  destroysPending_ = true;
}

Camera* Engine::mainCamera() {
  if (Camera* cached = mainCamera_.get()) return cached;
  for (Component* component : components_) {
    auto* camera = dynamic_cast<Camera*>(component);
    if (camera && camera->isMain() && !camera->sceneObject().destroyRequested()) {
      mainCamera_ = camera;
      return camera;
    }
  }
  return nullptr;
}

void Engine::Attached(Component& component) {
  ++structureRevision_;
  components_.push_back(&component);
  if (building_) {
    createdDuringBuild_.push_back(&component);
  } else {
    CreateComponent(component);
  }
}

void Engine::CreateComponent(Component& component) {
  component.created_ = true;
  // Counted before OnCreate runs, so a component whose OnCreate throws is still started.
  ++startsPending_;
  Guard(&component, [&] { component.OnCreate(); });
}

void Engine::PressKey(KeyCode) {
  keyDownNext_ = true;
}

bool Engine::GetKeyDown(KeyCode key) const {
  return key == KeyCode::kEscape && keyDown_;
}

void Engine::Quit() {
  quitRequested_ = true;
  ++quitRequests_;
}

void Engine::ReportException(const std::exception_ptr& exception, const EngineObject* context) {
  EngineLogger()->LogException(exception, context);
}

void Engine::Step() {
  // Computed from the frame number rather than summed, so rounding errors do not build up: at 60
  // frames per second, frame 90 is at 1.5 seconds.
  time_ = static_cast<double>(frame_) / framesPerSecond_;
  if (host_) host_->BeforeFrame(*this);
  // After the host's turn, so that a key it presses counts in this frame.
  keyDown_ = keyDownNext_;
  keyDownNext_ = false;

  RunStarts();
  if (callListsStale_) RemakeCallLists();
  // Components added by a hook start next frame, and nothing leaves the lists before the end of
  // the frame, so they stay as they are while they are walked.
  for (Component* component : frameCalls_) Guard(component, [&] { component->OnFrame(); });
  RunRoutines();

  DialogToolkit* dialogs = host_ ? &host_->dialogs() : nullptr;
  if (dialogs) dialogs->BeginPass();
  for (Component* component : guiCalls_) Guard(component, [&] { component->OnGui(); });
  if (dialogs) dialogs->EndPass();

  EndOfFrame();
  if (host_) host_->AfterFrame(*this);
  ++frame_;
}

void Engine::RemakeCallLists() {
  frameCalls_.clear();
  guiCalls_.clear();
  for (Component* component : components_) {
    if (!component->started_) continue;
    if (component->hooks_.frame) frameCalls_.push_back(component);
    if (component->hooks_.gui) guiCalls_.push_back(component);
  }
  callListsStale_ = false;
}

void Engine::RunStarts() {
  // Walks by index because an OnStart may attach components and grow the vector. Those land at the
  // end with the count raised, so this same walk starts them too.
  for (size_t i = 0; startsPending_ > 0 && i < components_.size(); ++i) {
    Component* component = components_[i];
    if (component->created_ && !component->started_) {
      // The state is settled before OnStart runs: if it throws, it is not called again, and the
      // component still gets its frame hooks.
      component->started_ = true;
      component->hooks_ = component->Hooks();
      --startsPending_;
      callListsStale_ = true;
      Guard(component, [&] { component->OnStart(); });
    }
  }
}

void Engine::RoutineWaiting(double resumeAt) {
  nextRoutineAt_ = std::min(nextRoutineAt_, resumeAt);
}

void Engine::RunRoutines() {
  if (time_ < nextRoutineAt_) return;
  // Reset before the walk, so that routines started during it can lower the value again. Each
  // unfinished routine reports its wake time: with waits until 2.0 and 3.5 the result is 2.0, and
  // frames before that skip this phase.
  nextRoutineAt_ = INFINITY;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* component = components_[i];
    // A routine may start another on the same component, so the list can grow while it is walked.
    for (size_t r = 0; r < component->routines_.size(); ++r) {
      if (!component->routines_[r].done() && component->routines_[r].resumeAt() <= time_) {
        Guard(component, [&] { component->routines_[r].Resume(); });
      }
      if (!component->routines_[r].done()) RoutineWaiting(component->routines_[r].resumeAt());
    }
    auto& routines = component->routines_;
    // Finished routines are erased only after the inner walk, so its indices stay valid.
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const Routine& routine) { return routine.done(); }),
                   routines.end());
  }
}

void Engine::EndOfFrame() {
  if (destroysPending_) {
    // Cleared before the OnDestroy hooks run, so a Destroy they request for a surviving object is
    // handled at the end of the next frame.
    destroysPending_ = false;
    ++structureRevision_;
    std::vector<std::unique_ptr<SceneObject>> dying;
    // The stable partition keeps the survivors in order. `dying` owns the rest until their hooks
    // have run.
    auto firstDying = std::stable_partition(
        objects_.begin(), objects_.end(),
        [](const std::unique_ptr<SceneObject>& object) { return !object->destroyRequested_; });
    std::move(firstDying, objects_.end(), std::back_inserter(dying));
    objects_.erase(firstDying, objects_.end());
    std::erase_if(components_, [this](Component* component) {
      bool dying = component->sceneObject().destroyRequested_;
      if (dying) callListsStale_ = true;
      // A component that goes before it started must leave the count, or the count would never
      // reach zero and RunStarts would scan the whole list every frame.
      if (dying && component->created_ && !component->started_) --startsPending_;
      return dying;
    });
    for (auto& object : dying) {
      for (auto& component : object->components_) {
        if (component->created_) Guard(component.get(), [&] { component->OnDestroy(); });
      }
    }
  }
  if (pendingScene_) {
    const SceneEntry* entry = pendingScene_;
    // Cleared before unloading, so a load requested by an OnDestroy hook or by the new scene's
    // builder is kept for the end of the next frame.
    pendingScene_ = nullptr;
    UnloadScene();
    BuildScene(*entry);
  }
}

void Engine::UnloadScene() {
  ++structureRevision_;
  std::vector<std::unique_ptr<SceneObject>> dying;
  // Emptying the lists first means hooks see no objects of the old scene in them. The objects
  // themselves live in `dying` until this function returns, so the raw pointers walked below stay
  // valid.
  dying.swap(objects_);
  std::vector<Component*> components;
  components.swap(components_);
  createdDuringBuild_.clear();
  startsPending_ = 0;
  frameCalls_.clear();
  guiCalls_.clear();
  callListsStale_ = true;
  for (Component* component : components) {
    if (component->created_) Guard(component, [&] { component->OnDestroy(); });
  }
  mainCamera_ = nullptr;
}

void Engine::BuildScene(const SceneEntry& entry) {
  sceneName_ = entry.name;
  ++scenesLoaded_;
  building_ = true;
  // Guard reports an exception from the builder and returns, so `building_` is still cleared and
  // the objects made so far become the scene.
  Guard(nullptr, [&] { entry.builder(*this); });
  building_ = false;
  std::vector<Component*> created;
  // Swapped out after `building_` is off, so components added by an OnCreate are created at once
  // and do not grow the list being walked.
  created.swap(createdDuringBuild_);
  for (Component* component : created) CreateComponent(*component);
}

}  // namespace sitewalk
