#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ar.h"
#include "engine/scene_object.h"
#include "engine/sound_source.h"
#include "platform/transform.h"

namespace sitewalk {

class Engine;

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
  // After each frame: forgets the clones that went, reads where the session's origin is and
  // notes whether the views changed.
  void FrameEnded(Engine& engine);
  // Where the XR anchor of an anchored clone now is, in session space: the clone goes there.
  // Unknown ids, and clones without an anchor, are ignored.
  void SetAnchorPose(int id, const Transform& sessionPose);

  // The live, active clones in the order they were made.
  std::vector<View> Views() const;
  // Changes after each frame that left Views() other than the frame before (another clone, pose,
  // scale or sound), so that the page fetches them only then.
  uint32_t revision() const { return revision_; }

 private:
  struct Tracked {
    ObjectRef object;
    int id = 0;
    std::string templateName;
  };

  // What of a view the page draws and plays, to compare frame by frame.
  struct Mark {
    int id = 0;
    Transform sessionPose;
    bool anchored = false;
    bool sounding = false;
    RolloffMode rolloffMode = RolloffMode::kLogarithmic;
    float minDistance = 0;
    float maxDistance = 0;
    bool playing = false;

    bool operator==(const Mark& other) const;
  };
  // The clone's object while it is live, active and not going; else nullptr.
  static const SceneObject* Drawn(const Tracked& tracked);
  void TakeMarks(std::vector<Mark>& marks) const;

  std::vector<Tracked> tracked_;
  std::vector<Mark> marks_;
  std::vector<Mark> newMarks_;
  uint32_t revision_ = 0;
  Ref<ArSession> session_;
  glm::vec3 rig_{0.0f};
  int nextId_ = 1;
};

}  // namespace sitewalk
