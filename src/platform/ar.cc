/*
 * Passes session calls to the host's AR device and drives the main camera from its pose each
 * frame.
 */
#include "platform/ar.h"

#include "platform/ar_device.h"
#include "platform/camera.h"
#include "platform/engine.h"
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
    // Movement by other code since the last frame joins the offset: left at 2, found at 5, adds 3.
    // The first frame has no earlier placement to compare.
    if (placedCamera_) rigOffset_ += transform.position - lastPlaced_;
    transform.position = pose.position + rigOffset_;
    transform.rotation = pose.rotation;
    lastPlaced_ = transform.position;
    placedCamera_ = true;
  }
}

int PlaneTracker::trackedPlaneCount() const {
  return engine().host().ar().TrackedPlaneCount();
}

}  // namespace sitewalk
