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
    transform.position = pose.position;
    transform.rotation = pose.rotation;
  }
}

int PlaneTracker::trackedPlaneCount() const {
  return engine().host().ar().TrackedPlaneCount();
}

}  // namespace sitewalk
