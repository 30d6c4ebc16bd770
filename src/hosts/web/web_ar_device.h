#pragma once

#include <vector>

#include "platform/ar_device.h"

namespace sitewalk {

class PageBridge;

// What the browser's AR runtime offers, as the page found out before boot.
struct WebArCapabilities {
  bool planeDetection = false;
  bool raycast = false;
};

// The AR runtime of the browser. The page tells it what the session tracks: the camera pose in
// engine axes and the number of tracked planes, each XR frame. Until then the camera stands at eye
// height at the session origin, looking ahead, and no plane is tracked.
class WebArDevice : public ArDevice {
 public:
  static constexpr float kEyeHeight = 1.5f;  // metres

  WebArDevice(PageBridge& bridge, WebArCapabilities capabilities);

  // Comes up when the browser offers an AR session at all.
  bool InitializeLoader() override;
  void GetFeatureDescriptors(ArFeature feature, std::vector<ArFeatureDescriptor>& out) override;
  void BeginSession() override;
  void ResetSession() override;
  int TrackedPlaneCount() const override { return trackedPlanes_; }
  Transform CameraPose() const override { return cameraPose_; }

  void SetCameraPose(const Transform& pose) { cameraPose_ = pose; }
  void SetTrackedPlanes(int count) { trackedPlanes_ = count < 0 ? 0 : count; }

  int sessionsBegun() const { return sessionsBegun_; }
  int sessionResets() const { return sessionResets_; }

 private:
  PageBridge& bridge_;
  WebArCapabilities capabilities_;
  Transform cameraPose_;
  int trackedPlanes_ = 0;
  int sessionsBegun_ = 0;
  int sessionResets_ = 0;
};

}  // namespace sitewalk
