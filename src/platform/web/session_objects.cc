/*
 * Keeps a list of cloned objects and converts their positions between the engine's world and the
 * AR session's space with one offset, rig_. Cloned adds an entry, FrameEnded refreshes the offset
 * and places the anchored objects, and Views reads the result. SetAnchorPose only stores a pose,
 * so the object itself moves at the next FrameEnded.
 */
#include "platform/web/session_objects.h"

#include <algorithm>

#include "platform/ar.h"
#include "platform/ar_device.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/sound_source.h"

namespace sitewalk {
namespace {

std::string TemplateName(const std::string& cloneName) {
  const std::string_view name = cloneName;
  // The size test comes first because the unsigned subtraction would wrap for a name shorter than
  // the mark.
  if (name.size() >= kCloneMark.size() &&
      name.substr(name.size() - kCloneMark.size()) == kCloneMark) {
    return std::string(name.substr(0, name.size() - kCloneMark.size()));
  }
  return cloneName;
}

}  // namespace

void SessionObjects::Cloned(SceneObject& clone) {
  Tracked tracked;
  tracked.object = ObjectRef(clone);
  tracked.id = nextId_++;
  tracked.templateName = TemplateName(clone.name());
  tracked_.push_back(std::move(tracked));
}

void SessionObjects::FrameEnded(Engine& engine, const ArDevice& ar) {
  // Dead references go first, since the loop below dereferences each object without a check.
  std::erase_if(tracked_, [](const Tracked& t) { return t.object.get() == nullptr; });
  if (tracked_.empty()) return;
  // Where the session's origin is in the world: the camera's world position against its tracked
  // one. Read after the frame, so that a shift made in it is already in.
  if (const Camera* camera = engine.mainCamera()) {
    // With the camera at world x 105 and tracked x 5, the offset is 100; without a main camera the
    // last offset stays.
    rig_ = camera->position() - ar.CameraPose().position;
  }
  for (Tracked& t : tracked_) {
    SceneObject& object = *t.object.get();
    // The session pose is captured once, when an Anchor is first seen, and then determines the
    // world pose: session x 2 gives world x 102 at offset 100.
    if (!t.anchored && object.GetComponent<Anchor>() != nullptr) {
      t.anchored = true;
      t.sessionPose = object.transform();
      t.sessionPose.position -= rig_;
    }
    if (!t.anchored) continue;
    object.transform().position = t.sessionPose.position + rig_;
    object.transform().rotation = t.sessionPose.rotation;
  }
}

void SessionObjects::SetAnchorPose(int id, const Transform& sessionPose) {
  auto found =
      std::find_if(tracked_.begin(), tracked_.end(), [id](const Tracked& t) { return t.id == id; });
  if (found == tracked_.end() || !found->anchored) return;
  found->sessionPose.position = sessionPose.position;
  found->sessionPose.rotation = sessionPose.rotation;
}

std::vector<SessionObjects::View> SessionObjects::Views() const {
  std::vector<View> views;
  for (const Tracked& t : tracked_) {
    const SceneObject* object = t.object.get();
    if (!object || !object->active() || object->destroyRequested()) continue;
    View view{t.id, t.templateName, object->transform(), t.anchored,
              object->GetComponent<SoundSource>()};
    view.sessionPose.position -= rig_;
    views.push_back(std::move(view));
  }
  return views;
}

}  // namespace sitewalk
