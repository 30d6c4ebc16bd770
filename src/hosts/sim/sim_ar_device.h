#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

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

  // Where a position on the ground lies in the current session's space: metres east in x, north in
  // z, as the camera walks; nothing before the first session.
  std::optional<glm::vec2> GroundAt(double latitude, double longitude) const;

  int loaderInitializations() const { return loaderInitializations_; }
  int sessionsBegun() const { return sessionsBegun_; }
  int sessionResets() const { return sessionResets_; }
  const SimArConfig& config() const { return config_; }
  // Takes effect from the next call; the session keeps its origin.
  void set_config(const SimArConfig& config) { config_ = config; }

 private:
  struct Origin;
  // The segment of the walk the camera is on, in this session's space, so that a frame's pose is
  // an interpolation rather than a projection: its ends' east/north offsets in metres from the
  // origin and the camera's turn along it. Only this one is held, as the clock moves forward
  // through a walk of any length.
  struct Segment {
    size_t index = 0;
    size_t walkSize = 0;  // of the walk it was made from: a walk may grow while it runs
    glm::vec2 start{0.0f};
    glm::vec2 end{0.0f};
    double heading = 0;
    float tilt = 0;  // the turn's
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  };
  glm::quat Turn(double heading) const;
  glm::vec2 Ground(size_t point) const;
  const Segment& SegmentFrom(size_t index) const;

  const Walker& walker_;
  const SimClock& clock_;
  SimArConfig config_;
  std::unique_ptr<Origin> origin_;          // where the session began; none before
  mutable std::optional<Segment> segment_;  // none yet in this session
  double trackingSince_ = 0;
  int loaderInitializations_ = 0;
  int sessionsBegun_ = 0;
  int sessionResets_ = 0;
};

}  // namespace sitewalk
