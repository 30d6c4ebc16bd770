/*
 * Derives the camera pose and the plane count from a walker and the simulated clock, so neither
 * depends on real time. BeginSession fixes the local east-north origin and empties the path
 * caches; CameraPose then has ExtendPath fill them and interpolates between cached ground points.
 * ResetSession restarts only the delay before the plane, so camera positions do not jump.
 */
#include "platform/sim/sim_ar_device.h"

#include <string>

#include <GeographicLib/LocalCartesian.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/sim/sim_clock.h"
#include "platform/sim/walker.h"

namespace sitewalk {

struct SimArDevice::Origin {
  GeographicLib::LocalCartesian enu;
};

SimArDevice::SimArDevice(const Walker& walker, const SimClock& clock, SimArConfig config)
    : walker_(walker), clock_(clock), config_(config) {}

SimArDevice::~SimArDevice() = default;

bool SimArDevice::InitializeLoader() {
  ++loaderInitializations_;
  return true;
}

void SimArDevice::GetFeatureDescriptors(ArFeature feature, std::vector<ArFeatureDescriptor>& out) {
  out.clear();
  const bool planes = feature == ArFeature::kPlaneDetection;
  const int count = planes ? config_.planeDetectionProviders : config_.raycastProviders;
  const char* prefix = planes ? "sim-plane-detection-" : "sim-raycast-";
  for (int i = 0; i < count; ++i) out.push_back({prefix + std::to_string(i)});
}

void SimArDevice::BeginSession() {
  const GeoPoint here = walker_.PositionAt(clock_.now);
  origin_ = std::make_unique<Origin>(Origin{{here.latitude, here.longitude, 0.0}});
  // The cached ground points are relative to the previous origin, so the walk has to be projected
  // afresh.
  ground_.clear();
  headings_.clear();
  turns_.clear();
  trackingSince_ = clock_.now;
  ++sessionsBegun_;
}

void SimArDevice::ExtendPath() const {
  const std::vector<WalkPoint>& points = walker_.points();
  // A new tilt alters the cached rotations but no heading or position, so the turns are rebuilt
  // from the headings without projecting again.
  if (turnsTilt_ != config_.tiltDownDegrees) {
    turnsTilt_ = config_.tiltDownDegrees;
    for (size_t i = 0; i < turns_.size(); ++i) turns_[i] = Turn(headings_[i]);
  }
  if (ground_.size() == points.size()) return;
  // A new point changes the heading of the segment that used to end the walk.
  size_t first = ground_.empty() ? 0 : ground_.size() - 1;
  ground_.resize(points.size());
  headings_.resize(points.size());
  turns_.resize(points.size());
  // With 3 points cached and 5 in the walk, `first` is 2: points 2 to 4 are computed, point 2 for
  // the second time.
  for (size_t i = first; i < points.size(); ++i) {
    double east = 0, north = 0, up = 0;
    origin_->enu.Forward(points[i].latitude, points[i].longitude, 0.0, east, north, up);
    ground_[i] = {static_cast<float>(east), static_cast<float>(north)};
    headings_[i] = walker_.HeadingAt(points[i].time);
    turns_[i] = Turn(headings_[i]);
  }
}

void SimArDevice::ResetSession() {
  trackingSince_ = clock_.now;
  ++sessionResets_;
}

int SimArDevice::TrackedPlaneCount() const {
  if (!origin_ || config_.noPlanes) return 0;
  // With the default 2 seconds, a session begun at 10 has no plane at 11.9 and one from 12 on.
  return clock_.now - trackingSince_ >= config_.planesAfterSeconds ? 1 : 0;
}

glm::quat SimArDevice::Turn(double heading) const {
  // Heading turns clockwise seen from above, which with x east and z north is a positive turn
  // about y; the tilt then pitches the camera about its own x axis.
  return glm::angleAxis(glm::radians(static_cast<float>(heading)), glm::vec3(0.0f, 1.0f, 0.0f)) *
         glm::angleAxis(glm::radians(config_.tiltDownDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

Transform SimArDevice::CameraPose() const {
  Transform pose;
  pose.position.y = config_.eyeHeight;
  // With no origin or no points there is nothing to project, so x and z stay 0.
  if (!origin_ || walker_.points().empty()) {
    pose.rotation = Turn(walker_.HeadingAt(clock_.now));
    return pose;
  }
  ExtendPath();
  const Walker::Place place = walker_.Locate(clock_.now);
  glm::vec2 ground = ground_[place.segment];
  // The fraction is 0 at the last point, so the next point is read only where there is one. A
  // quarter of the way from (0, 0) to (4, 8) gives (1, 2).
  if (place.fraction > 0) {
    ground += (ground_[place.segment + 1] - ground) * static_cast<float>(place.fraction);
  }
  pose.position.x = ground.x;
  pose.position.z = ground.y;
  pose.rotation = turns_[place.segment];
  return pose;
}

}  // namespace sitewalk
