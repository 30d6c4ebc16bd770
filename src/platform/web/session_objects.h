#pragma once

#include <string>
#include <vector>

#include "platform/scene_object.h"
#include "platform/transform.h"

namespace sitewalk {

class ArDevice;
class Engine;
class SoundSource;

// The clones the page draws, and how they sit in the AR session. The engine's world and the
// session's space differ by the camera rig: a floating-origin shift moves the camera, and the rig
// with it. An anchored clone keeps its pose in session space (where it was placed, or where its
// XR anchor now is), so it moves with the rig and stays put relative to the real world.
class SessionObjects {
 public:
  struct View {
    int id = 0;
    std::string templateName;  // the object the clone was made from
    Transform sessionPose;     // engine axes; localScale as the app set it
    bool anchored = false;
    const SoundSource* sound = nullptr;  // valid until the next frame
  };

  void Cloned(SceneObject& clone);
  // After each frame: forgets the clones that went, takes the session pose of those that got an
  // anchor, and puts every anchored clone at its session pose in the engine's world.
  void FrameEnded(Engine& engine, const ArDevice& ar);
  // Where the XR anchor of a clone now is, in session space; unknown ids are ignored.
  void SetAnchorPose(int id, const Transform& sessionPose);

  // The live, active clones in the order they were made.
  std::vector<View> Views() const;

 private:
  struct Tracked {
    ObjectRef object;
    int id = 0;
    std::string templateName;
    bool anchored = false;
    Transform sessionPose;  // meaningful once anchored
  };

  std::vector<Tracked> tracked_;
  glm::vec3 rig_{0.0f};
  int nextId_ = 1;
};

}  // namespace sitewalk
