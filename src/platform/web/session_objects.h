#pragma once

#include <string>
#include <vector>

#include "platform/ar.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace sitewalk {

class Engine;
class SoundSource;

// The clones the page draws, in the AR session's space. The engine's world and the session's
// space differ by the AR session's camera rig, which a floating-origin shift moves together with
// every anchored object; the page draws in session space, where an anchored object stays put.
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
  // After each frame: forgets the clones that went and reads where the session's origin is.
  void FrameEnded(Engine& engine);
  // Where the XR anchor of an anchored clone now is, in session space: the clone goes there.
  // Unknown ids, and clones without an anchor, are ignored.
  void SetAnchorPose(int id, const Transform& sessionPose);

  // The live, active clones in the order they were made.
  std::vector<View> Views() const;

 private:
  struct Tracked {
    ObjectRef object;
    int id = 0;
    std::string templateName;
  };

  std::vector<Tracked> tracked_;
  Ref<ArSession> session_;
  glm::vec3 rig_{0.0f};
  int nextId_ = 1;
};

}  // namespace sitewalk
