#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_object.h"

namespace sitewalk {

class Camera;
class Host;

enum class KeyCode { kEscape = 27 };

// Ends the name of every clone: "Arciere (clone)".
inline constexpr std::string_view kCloneMark = " (clone)";

// The engine core: the current scene and its objects, the scene manager, the fixed-step clock and
// the frame loop. It never reads the wall clock; the host decides how fast frames follow.
//
// One frame, in order: the host's BeforeFrame; OnStart of every component not started yet; OnFrame
// of every started component that declares it; the waiting routines whose wait has ended; the GUI
// pass; the destroy requests of the frame; a requested scene load; the host's AfterFrame.
class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&)>;

  // `host` supplies the device services; it may be null for code that needs none.
  explicit Engine(Host* host = nullptr, int framesPerSecond = 60);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; there is one at a time.
  static Engine& Current();

  // --- Scenes. The first registered scene is the boot scene.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool CanLoadScene(std::string_view name) const;
  // Replaces the current scene at the end of this frame; every object of the old scene goes.
  // An unknown name is reported on the host's diagnostics and changes nothing.
  void LoadScene(std::string_view name);
  // The scene LoadScene will build at the end of this frame, or "" when none is asked for.
  std::string_view pendingSceneName() const;
  // Loads the boot scene at once.
  void Boot();
  const std::string& sceneName() const { return sceneName_; }
  // How many scenes have been built since the engine started.
  int64_t scenesLoaded() const { return scenesLoaded_; }

  // --- Objects of the current scene.
  SceneObject& CreateObject(std::string name, bool active = true);
  // A copy of `original` with a copy of each of its components, as a new active top-level object
  // at the given pose, named after the original with a clone mark.
  SceneObject& Clone(const SceneObject& original, glm::vec3 position, glm::quat rotation);
  // Takes effect at the end of the frame; until then the object is still there.
  void Destroy(SceneObject& object);
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  // Changes whenever an object or a component comes or goes: what is derived from the scene's
  // make-up holds while it stays.
  uint64_t structureRevision() const { return structureRevision_; }
  // The first camera of the scene marked main, or nullptr.
  Camera* mainCamera();

  // --- Frame loop and clock.
  void Step();
  double time() const { return time_; }
  int framesPerSecond() const { return framesPerSecond_; }
  int64_t frameCount() const { return frame_; }

  // --- Input and quit.
  // Marks the key as gone down in the next frame.
  void PressKey(KeyCode key);
  // True only in the frame in which the key went down.
  bool GetKeyDown(KeyCode key) const;
  // Asks the loop to end at the end of the frame; the caller goes on.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  int quitRequests() const { return quitRequests_; }

  // --- Services of the host.
  Host& host() const;
  bool hasHost() const { return host_ != nullptr; }

  // Runs `call`; an exception escaping it is reported through the engine logger.
  template <typename F>
  void Guard(const EngineObject* context, F&& call) {
    try {
      call();
    } catch (...) {
      ReportException(std::current_exception(), context);
    }
  }
  void ReportException(const std::exception_ptr& exception, const EngineObject* context);

 private:
  friend class SceneObject;
  friend class Component;

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };

  void Attached(Component& component);
  void CreateComponent(Component& component);
  void RunStarts();
  void RemakeCallLists();
  void RunRoutines();
  void RoutineWaiting(double resumeAt);
  void EndOfFrame();
  void UnloadScene();
  void BuildScene(const SceneEntry& entry);
  const SceneEntry* FindScene(std::string_view name) const;

  Host* host_;
  int framesPerSecond_;
  int64_t frame_ = 0;
  double time_ = 0;

  std::vector<SceneEntry> scenes_;
  std::string sceneName_;
  const SceneEntry* pendingScene_ = nullptr;
  int64_t scenesLoaded_ = 0;
  bool building_ = false;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  uint64_t structureRevision_ = 0;
  // Components of active objects in the order they were attached.
  std::vector<Component*> components_;
  // The started components that have a frame or a GUI hook, in the same order: the lists the
  // frame walks. Remade when a component starts or goes.
  std::vector<Component*> frameCalls_;
  std::vector<Component*> guiCalls_;
  bool callListsStale_ = true;
  std::vector<Component*> createdDuringBuild_;
  bool destroysPending_ = false;
  // Created components that have not started yet; the start phase is skipped while there are none.
  size_t startsPending_ = 0;
  // The earliest time a routine waits for; the routine phase is skipped until then.
  double nextRoutineAt_ = 0;
  Ref<Camera> mainCamera_;

  bool keyDownNext_ = false;
  bool keyDown_ = false;
  bool quitRequested_ = false;
  int quitRequests_ = 0;
};

}  // namespace sitewalk
