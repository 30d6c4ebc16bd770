/*
 * Drives the main camera from the device pose plus a rig offset. A camera move made by other code
 * since the last frame becomes a shift of that offset and of the anchored objects. Anchors record
 * the frame and camera position of their creation, so that those already placed in the moved world
 * are skipped.
 */
#include "engine/ar.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "platform/ar_device.h"
#include "platform/host.h"

namespace sitewalk {

void ArSession::Reset() {
  ++resets_;
  engine().host().ar().ResetSession();
}

void ArSession::OnStart() {
  engine().host().ar().BeginSession();
}

void ArSession::OnFrame() {
  if (Camera* camera = engine().mainCamera()) {
    Transform pose = engine().host().ar().CameraPose();
    Transform& transform = camera->transform();
    // A position other than the one written last frame means other code moved the camera. Placed
    // at x = 2 and found at x = -98, it gives a shift of -100 for both the rig and the anchors.
    // The first placement has nothing to compare with.
    if (placedCamera_ && transform.position != lastPlaced_) {
      const glm::vec3 shift = transform.position - lastPlaced_;
      rigOffset_ += shift;
      MoveAnchoredObjects(shift, transform.position);
    }
    transform.position = pose.position + rigOffset_;
    transform.rotation = pose.rotation;
    lastPlaced_ = transform.position;
    placedCamera_ = true;
  }
  lastFrame_ = engine().frameCount();
}

void ArSession::MoveAnchoredObjects(glm::vec3 offset, glm::vec3 movedCamera) {
  // Shifts are rare (metres apart on the walk), so the scene is walked only when one happened.
  for (const auto& object : engine().objects()) {
    if (!object->active() || object->destroyRequested()) continue;
    const Anchor* anchor = object->GetComponent<Anchor>();
    if (anchor != nullptr && !anchor->MadeSinceMove(lastFrame_, movedCamera)) {
      object->transform().position += offset;
    }
  }
}

void Anchor::OnCreate() {
  madeInFrame_ = engine().frameCount();
  if (Camera* camera = engine().mainCamera()) cameraWhenMade_ = camera->transform().position;
}

int PlaneTracker::trackedPlaneCount() const {
  return engine().host().ar().TrackedPlaneCount();
}

}  // namespace sitewalk
