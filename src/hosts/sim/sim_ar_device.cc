/*
 * Puts a simulated camera on a walker's track, in flat east/north metres about the spot where the
 * session began. BeginSession fixes that origin; each CameraPose then asks the walker for a
 * segment index and fraction at the clock's time and interpolates between the segment's projected
 * ends. SegmentFrom holds one projected segment, valid only for the current origin. Plane tracking
 * is elapsed clock time alone, counted from the last BeginSession or ResetSession.
 */
#include "hosts/sim/sim_ar_device.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "hosts/sim/sim_clock.h"
#include "hosts/sim/walker.h"
#include "platform/local_tangent_plane.h"
#include "platform/portable_math.h"

namespace sitewalk {
namespace {

// A turn by `degrees` about the unit `axis`, with the portable sine and cosine, so that the camera
// turns alike on every build.
glm::quat TurnAbout(double degrees, glm::vec3 axis) {
  // Converts to radians and halves in one step, since a quaternion holds half the turn: 90 degrees
  // gives about 0.785, so w and the axis factor are both about 0.707.
  const double half = degrees * (3.14159265358979323846 / 360);
  return glm::quat(static_cast<float>(portable::Cos(half)),
                   axis * static_cast<float>(portable::Sin(half)));
}

}  // namespace

struct SimArDevice::Origin {
  LocalTangentPlane enu;
};

SimArDevice::SimArDevice(const Walker& walker, const SimClock& clock, SimArConfig config)
    : walker_(walker), clock_(clock), config_(config) {}

// Defaulted here because the unique_ptr can delete an Origin only where its type is complete.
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
  origin_ = std::make_unique<Origin>(Origin{{here.latitude, here.longitude}});
  // The held ends are offsets from the old origin, and an unchanged index and walk size would let
  // SegmentFrom reuse them.
  segment_.reset();
  trackingSince_ = clock_.now;
  ++sessionsBegun_;
}

// Needs a session origin and a valid point index; CameraPose checks for the origin and for an
// empty walk first.
glm::vec2 SimArDevice::Ground(size_t point) const {
  const WalkPoint& at = walker_.points()[point];
  const LocalTangentPlane::EastNorth ground = origin_->enu.Forward(at.latitude, at.longitude);
  return {static_cast<float>(ground.east), static_cast<float>(ground.north)};
}

std::optional<glm::vec2> SimArDevice::GroundAt(double latitude, double longitude) const {
  if (!origin_) return std::nullopt;
  const LocalTangentPlane::EastNorth ground = origin_->enu.Forward(latitude, longitude);
  return glm::vec2(static_cast<float>(ground.east), static_cast<float>(ground.north));
}

const SimArDevice::Segment& SimArDevice::SegmentFrom(size_t index) const {
  const WalkPoints& points = walker_.points();
  if (!segment_ || segment_->index != index || segment_->walkSize != points.size()) {
    // Walking on, the end of the last segment starts the next one.
    const bool next =
        segment_ && segment_->index + 1 == index && segment_->walkSize == points.size();
    Segment segment;
    segment.index = index;
    segment.walkSize = points.size();
    segment.start = next ? segment_->end : Ground(index);
    // The last point has no successor, so its segment stands still. Once the walk grows, the
    // changed walkSize forces a rebuild with the real end.
    segment.end = index + 1 < points.size() ? Ground(index + 1) : segment.start;
    segment.heading = walker_.HeadingAt(points[index].time);
    segment.tilt = config_.tiltDownDegrees;
    segment.turn = Turn(segment.heading);
    segment_ = segment;
  } else if (segment_->tilt != config_.tiltDownDegrees) {
    // A new tilt from set_config alters only the turn, so the projected ends are kept.
    segment_->tilt = config_.tiltDownDegrees;
    segment_->turn = Turn(segment_->heading);
  }
  return *segment_;
}

void SimArDevice::ResetSession() {
  // The origin stays, so camera coordinates run on unbroken and only the wait for a plane
  // restarts.
  trackingSince_ = clock_.now;
  ++sessionResets_;
}

int SimArDevice::TrackedPlaneCount() const {
  if (!origin_ || config_.noPlanes) return 0;
  return clock_.now - trackingSince_ >= config_.planesAfterSeconds ? 1 : 0;
}

glm::quat SimArDevice::Turn(double heading) const {
  // Heading turns clockwise seen from above, which with x east and z north is a positive turn
  // about y; the tilt then pitches the camera about its own x axis.
  return TurnAbout(heading, glm::vec3(0.0f, 1.0f, 0.0f)) *
         TurnAbout(config_.tiltDownDegrees, glm::vec3(1.0f, 0.0f, 0.0f));
}

Transform SimArDevice::CameraPose() const {
  Transform pose;
  pose.position.y = config_.eyeHeight;
  if (!origin_ || walker_.points().empty()) {
    pose.rotation = Turn(walker_.HeadingAt(clock_.now));
    return pose;
  }
  const Walker::Place place = walker_.Locate(clock_.now);
  const Segment& segment = SegmentFrom(place.segment);
  glm::vec2 ground = segment.start;
  // From (0, 0) to (4, 2) at fraction 0.25 the camera is at (1, 0.5); north, the vector's y,
  // becomes z below.
  if (place.fraction > 0) ground += (segment.end - ground) * static_cast<float>(place.fraction);
  pose.position.x = ground.x;
  pose.position.z = ground.y;
  pose.rotation = segment.turn;
  return pose;
}

}  // namespace sitewalk
