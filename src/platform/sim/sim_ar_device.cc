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
  trackingSince_ = clock_.now;
  ++sessionsBegun_;
}

void SimArDevice::ResetSession() {
  trackingSince_ = clock_.now;
  ++sessionResets_;
}

int SimArDevice::TrackedPlaneCount() const {
  if (!origin_ || config_.noPlanes) return 0;
  return clock_.now - trackingSince_ >= config_.planesAfterSeconds ? 1 : 0;
}

Transform SimArDevice::CameraPose() const {
  const GeoPoint here = walker_.PositionAt(clock_.now);
  const PoseKey key{sessionsBegun_,          here.latitude,
                    here.longitude,          walker_.LastPointAt(clock_.now),
                    walker_.points().size(), config_.eyeHeight,
                    config_.tiltDownDegrees};
  if (key == poseKey_) return pose_;

  Transform pose;
  if (origin_) {
    double east = 0, north = 0, up = 0;
    origin_->enu.Forward(here.latitude, here.longitude, 0.0, east, north, up);
    pose.position = {static_cast<float>(east), 0.0f, static_cast<float>(north)};
  }
  pose.position.y = config_.eyeHeight;
  // Heading turns clockwise seen from above, which with x east and z north is a positive turn
  // about y; the tilt then pitches the camera about its own x axis.
  const float heading = glm::radians(static_cast<float>(walker_.HeadingAt(clock_.now)));
  const float tilt = glm::radians(config_.tiltDownDegrees);
  pose.rotation = glm::angleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f)) *
                  glm::angleAxis(tilt, glm::vec3(1.0f, 0.0f, 0.0f));
  poseKey_ = key;
  pose_ = pose;
  return pose;
}

}  // namespace sitewalk
