#pragma once

#include <string>
#include <vector>

#include "platform/transform.h"

namespace sitewalk {

enum class ArFeature { kPlaneDetection, kRaycast };

// One provider of an AR feature on the device.
struct ArFeatureDescriptor {
  std::string id;
};

// The device's AR runtime: loader, feature providers, session tracking and the camera pose.
class ArDevice {
 public:
  virtual ~ArDevice() = default;
  // Starts the active AR runtime loader; the result tells whether it came up.
  virtual bool InitializeLoader() = 0;
  // Fills `out` with one descriptor per provider of `feature`; empty when it is not offered.
  virtual void GetFeatureDescriptors(ArFeature feature, std::vector<ArFeatureDescriptor>& out) = 0;
  // A session begins tracking when the AR scene's session starts; Reset goes back to initialising
  // and loses the tracked planes, which come back as tracking resumes.
  virtual void BeginSession() = 0;
  virtual void ResetSession() = 0;
  virtual int TrackedPlaneCount() const = 0;
  // The camera's pose in session space (metres, y up), tilt included.
  virtual Transform CameraPose() const = 0;
};

}  // namespace sitewalk
