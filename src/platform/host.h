#pragma once

#include <string_view>

namespace sitewalk {

class ArDevice;
class DialogToolkit;
class Engine;
class LocationDevice;
class PermissionService;
class SceneObject;
class SettingsStore;

// A device the app runs on: the services it offers and its hooks into the frame loop.
class Host {
 public:
  virtual ~Host() = default;
  virtual LocationDevice& location() = 0;
  virtual SettingsStore& settings() = 0;
  virtual PermissionService& permissions() = 0;
  virtual DialogToolkit& dialogs() = 0;
  virtual ArDevice& ar() = 0;

  // Called at the start of every frame, after the clock has moved: the place to deliver fixes,
  // answers and presses that fall due.
  virtual void BeforeFrame(Engine&) {}
  // Called at the end of every frame, after destroys and scene loads.
  virtual void AfterFrame(Engine&) {}
  // Called when the engine has made a clone, after its components' creation calls.
  virtual void ObjectCloned(SceneObject&) {}
  // Tells the user something that is not the app's log (an unknown scene, say): one line
  // without its newline. By default on standard error, as NoteOnStandardError writes it.
  virtual void Note(std::string_view note);
};

}  // namespace sitewalk
