/*
 * Moves a SimClock by hand and checks what SimArDevice reports for a scripted Walker at that time.
 * The device works out its answers from the clock when asked, so each test sets clock.now first
 * and reads the pose or the plane count afterwards. Positions are in metres with x to the east, y
 * up and z to the north. Their horizontal origin is where the walker stood when the session began,
 * so the time of BeginSession matters as much as the time of the reading.
 */
#include "hosts/sim/sim_ar_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <GeographicLib/LocalCartesian.hpp>

#include "hosts/sim/sim_clock.h"
#include "hosts/sim/walker.h"

namespace sitewalk {
namespace {

constexpr double kStartLat = 44.5;
constexpr double kStartLon = 11.28;

// A walk point `east` and `north` metres from the start, at `time` seconds.
WalkPoint At(double time, double east, double north) {
  // Reverse turns local metres into latitude and longitude around the shared start point. It also
  // yields a height, which a walk point does not use.
  GeographicLib::LocalCartesian start(kStartLat, kStartLon, 0.0);
  WalkPoint point{.time = time};
  double height = 0;
  start.Reverse(east, north, 0.0, point.latitude, point.longitude, height);
  return point;
}

// The tolerance applies to each component, not to the distance between the points.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct PoseCase {
  const char* name;
  std::vector<WalkPoint> walk;
  // Clock time at which BeginSession is called; `position` is measured from where the walker is
  // then.
  double sessionAt;
  double poseAt;
  SimArConfig config;
  glm::vec3 position;
  glm::vec3 forward;
  glm::vec3 up;
};

TEST(SimArDevice, TheCameraIsTheWalkerSinceTheSessionBeganLookingTheWayTheyWalk) {
  // An empty config gives an eye height of 1.5 m and no tilt, and a walker who has not moved faces
  // north. In the south-west case the session begins at 10 s at (0, 30) and the pose is read at 20
  // s at (-30, 0), which gives -30 on both x and z. Tilting down by 30 degrees gives a forward of
  // (0, -sin 30, cos 30) and an up of (0, cos 30, sin 30).
  const PoseCase cases[] = {
      {"standing at the start", {At(0, 0, 0)}, 0, 5, {}, {0, 1.5f, 0}, {0, 0, 1}, {0, 1, 0}},
      {"10 m north", {At(0, 0, 0), At(10, 0, 10)}, 0, 10, {}, {0, 1.5f, 10}, {0, 0, 1}, {0, 1, 0}},
      {"half way east",
       {At(0, 0, 0), At(10, 20, 0)},
       0,
       5,
       {},
       {10, 1.5f, 0},
       {1, 0, 0},
       {0, 1, 0}},
      {"south-west of a session begun later",
       {At(0, 0, 0), At(10, 0, 30), At(20, -30, 0)},
       10,
       20,
       {},
       {-30, 1.5f, -30},
       {-0.70710677f, 0, -0.70710677f},
       {0, 1, 0}},
      {"eye height and a tilt",
       {At(0, 0, 0)},
       0,
       0,
       {.eyeHeight = 1.2f, .tiltDownDegrees = 30},
       {0, 1.2f, 0},
       {0, -0.5f, 0.8660254f},
       {0, 0.8660254f, 0.5f}},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Walker walker(c.walk);
    SimClock clock{c.sessionAt};
    SimArDevice device(walker, clock, c.config);
    device.BeginSession();
    // Moved only after the session has begun, so that the origin stays at the place of
    // `sessionAt`.
    clock.now = c.poseAt;
    const Transform pose = device.CameraPose();
    ExpectNear(pose.position, c.position, 1e-3f);
    // The walker's heading is a spherical bearing, a few hundredths of a degree off the local
    // east-north plane on a diagonal.
    ExpectNear(pose.forward(), c.forward, 2e-3f);
    ExpectNear(pose.up(), c.up, 2e-3f);
  }
}

TEST(SimArDevice, ThePoseFollowsTheWalkOnThroughSegmentsSessionsAndTiltChanges) {
  // North 10 m, east 10 m, then back south 10 m: a square's three sides, 10 s each.
  Walker walker({At(0, 0, 0), At(10, 0, 10), At(20, 10, 10), At(30, 10, 0)});
  SimClock clock;
  SimArDevice device(walker, clock);
  device.BeginSession();
  // The last step is 10 s past the end of the walk: the walker stays at the last point and keeps
  // facing south.
  const struct {
    double at;
    glm::vec3 position;
    glm::vec3 forward;
  } along[] = {
      {5, {0, 1.5f, 5}, {0, 0, 1}},
      {15, {5, 1.5f, 10}, {1, 0, 0}},
      {25, {10, 1.5f, 5}, {0, 0, -1}},
      {40, {10, 1.5f, 0}, {0, 0, -1}},
  };
  for (const auto& step : along) {
    SCOPED_TRACE(step.at);
    clock.now = step.at;
    const Transform pose = device.CameraPose();
    ExpectNear(pose.position, step.position, 1e-3f);
    ExpectNear(pose.forward(), step.forward, 2e-3f);
  }

  // A new session on the same segment puts its origin where the walker stands.
  clock.now = 25;
  // At 25 s the walker is at (10, 5) from the start of the walk, and that point becomes the new
  // zero.
  device.BeginSession();
  ExpectNear(device.CameraPose().position, {0, 1.5f, 0}, 1e-3f);
  clock.now = 26;
  // The walk covers 10 m in 10 s, so one second southwards is 1 m along negative z.
  ExpectNear(device.CameraPose().position, {0, 1.5f, -1}, 1e-3f);

  // A tilt set mid-segment turns the camera from the next pose on.
  device.set_config({.tiltDownDegrees = 90});
  // At 90 degrees the camera looks straight down, whatever the heading.
  ExpectNear(device.CameraPose().forward(), {0, -1, 0}, 2e-3f);
}

TEST(SimArDevice, APlaneIsTrackedAfterTheSetDelayFromEachBeginOrReset) {
  Walker walker({At(0, 0, 0)});
  SimClock clock;
  SimArDevice device(walker, clock, {.planesAfterSeconds = 2});
  // Without a session there is no plane.
  EXPECT_EQ(device.TrackedPlaneCount(), 0);
  clock.now = 1;
  device.BeginSession();
  // The session begins at 1 s and the delay is 2 s, so the plane is due at exactly 3 s: still
  // absent at 2.99, present at 3.
  clock.now = 2.99;
  EXPECT_EQ(device.TrackedPlaneCount(), 0);
  clock.now = 3;
  EXPECT_EQ(device.TrackedPlaneCount(), 1);

  // The reset at 3 s starts the delay again, so the plane is lost at once and returns at 3 + 2 = 5
  // s.
  device.ResetSession();
  EXPECT_EQ(device.TrackedPlaneCount(), 0);
  clock.now = 5;
  EXPECT_EQ(device.TrackedPlaneCount(), 1);
  // BeginSession does not count as a reset.
  EXPECT_EQ(device.sessionResets(), 1);

  device.set_config({.noPlanes = true});
  clock.now = 100;
  // With noPlanes set, even a plane already tracked is gone, and waiting does not bring it back.
  EXPECT_EQ(device.TrackedPlaneCount(), 0);
}

TEST(SimArDevice, FeatureProvidersAndLoaderStartsAreAsConfigured) {
  Walker walker;
  SimClock clock;
  SimArDevice device(walker, clock, {.planeDetectionProviders = 2, .raycastProviders = 0});
  // The old entry shows that the call replaces the list: appending would give three entries
  // instead of two.
  std::vector<ArFeatureDescriptor> descriptors = {{"stale"}};
  device.GetFeatureDescriptors(ArFeature::kPlaneDetection, descriptors);
  ASSERT_EQ(descriptors.size(), 2u);
  EXPECT_NE(descriptors[0].id, descriptors[1].id);
  device.GetFeatureDescriptors(ArFeature::kRaycast, descriptors);
  // With no providers the two entries from the call before must be cleared too.
  EXPECT_TRUE(descriptors.empty());

  EXPECT_TRUE(device.InitializeLoader());
  EXPECT_TRUE(device.InitializeLoader());
  // A repeated start succeeds and is counted again.
  EXPECT_EQ(device.loaderInitializations(), 2);
}

}  // namespace
}  // namespace sitewalk
