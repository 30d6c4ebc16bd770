#pragma once

#include <memory>
#include <vector>

#include "platform/ar_device.h"

namespace sitewalk {

class Walker;
struct SimClock;

// What the simulated AR device offers and how its tracking behaves.
struct SimArConfig {
  int planeDetectionProviders = 1;
  int raycastProviders = 1;
  // Seconds of simulated time from the start (or reset) of a session to its first tracked plane.
  double planesAfterSeconds = 2;
  // No plane is ever tracked.
  bool noPlanes = false;
  // Height of the camera above the ground, metres.
  float eyeHeight = 1.5f;
  // The camera looks this many degrees below the horizon.
  float tiltDownDegrees = 0;
};

// An AR device carried by the walker. The camera is where the walker is, in metres east (x) and
// north (z) of the walker's position when the session began, at eye height (y), looking along the
// walking direction. One horizontal plane is tracked from `planesAfterSeconds` after the session
// begins or is reset.
class SimArDevice : public ArDevice {
 public:
  // `walker` and `clock` must outlive the device.
  SimArDevice(const Walker& walker, const SimClock& clock, SimArConfig config = {});
  ~SimArDevice() override;
  SimArDevice(const SimArDevice&) = delete;
  SimArDevice& operator=(const SimArDevice&) = delete;

  // Always comes up; counted.
  bool InitializeLoader() override;
  // Replaces the contents of `out`.
  void GetFeatureDescriptors(ArFeature feature, std::vector<ArFeatureDescriptor>& out) override;
  void BeginSession() override;
  void ResetSession() override;
  int TrackedPlaneCount() const override;
  // Before the first session: at eye height above the walker, in the walking direction.
  Transform CameraPose() const override;

  int loaderInitializations() const { return loaderInitializations_; }
  int sessionsBegun() const { return sessionsBegun_; }
  int sessionResets() const { return sessionResets_; }
  const SimArConfig& config() const { return config_; }
  // Takes effect from the next call; the session keeps its origin.
  void set_config(const SimArConfig& config) { config_ = config; }

 private:
  struct Origin;
  // What the last pose was computed from. The AR session asks every frame and the pose costs a
  // projection and a handful of sines, while a visitor who stands still keeps the same pose.
  struct PoseKey {
    int session = -1;  // no pose computed yet
    double latitude = 0;
    double longitude = 0;
    const void* lastPoint = nullptr;  // the walk segment, which fixes the heading
    size_t walkPoints = 0;
    float eyeHeight = 0;
    float tiltDownDegrees = 0;
    bool operator==(const PoseKey&) const = default;
  };

  const Walker& walker_;
  const SimClock& clock_;
  SimArConfig config_;
  std::unique_ptr<Origin> origin_;
  double trackingSince_ = 0;
  int loaderInitializations_ = 0;
  int sessionsBegun_ = 0;
  int sessionResets_ = 0;
  mutable PoseKey poseKey_;
  mutable Transform pose_;
};

}  // namespace sitewalk
