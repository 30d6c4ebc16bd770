/*
 * Checks a simulated location device that takes its position from a recorded walk and its time
 * from a clock the test sets by hand. A test builds a walker and a clock, hands both to the
 * device, calls Start and then assigns clock.now before it asks for a status or a fix, so no real
 * time has to pass. The start moment comes from the clock at the first Start, which makes the
 * order of these steps matter. Fixes depend on the status as well: until the device runs, LastFix
 * gives zeros.
 */
#include "hosts/sim/sim_location_device.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "hosts/sim/sim_clock.h"
#include "hosts/sim/walker.h"

namespace sitewalk {
namespace {

struct StatusCase {
  const char* name;
  SimLocationConfig config;
  // Status at 0.5 s, 1.5 s and 100 s after a start at 10 s.
  LocationStatus early, late, much_later;
};

constexpr auto kInit = LocationStatus::kInitializing;
constexpr auto kRun = LocationStatus::kRunning;
constexpr auto kFail = LocationStatus::kFailed;

// The first row leaves warmupSeconds at its default, so kInit at 0.5 s and kRun at 1.5 s place the
// default length between those two moments. The last row sets both flags to fix which one wins.
const StatusCase kStatusCases[] = {
    {"default warm-up", {}, kInit, kRun, kRun},
    {"no warm-up", {.warmupSeconds = 0}, kRun, kRun, kRun},
    {"failing start", {.failStart = true}, kInit, kFail, kFail},
    {"failing at once", {.warmupSeconds = 0, .failStart = true}, kFail, kFail, kFail},
    {"never ready", {.neverReady = true}, kInit, kInit, kInit},
    {"never ready beats failing", {.failStart = true, .neverReady = true}, kInit, kInit, kInit},
};

TEST(SimLocationDevice, StatusFollowsTheWarmUpFromTheFirstStart) {
  for (const StatusCase& c : kStatusCases) {
    SCOPED_TRACE(c.name);
    Walker walker;
    // A start at 10 and not at 0 shows that the warm-up counts from the start moment: measured
    // from 0, the default one would already be over at 10.5.
    SimClock clock{10};
    SimLocationDevice device(walker, clock, c.config);
    EXPECT_EQ(device.Status(), LocationStatus::kStopped);
    device.Start(5, 0.1f);
    clock.now = 10.5;
    EXPECT_EQ(device.Status(), c.early);
    clock.now = 11.5;
    EXPECT_EQ(device.Status(), c.late);
    // A second start (the scene loaded again) does not begin a new warm-up.
    device.Start(6, 0.2f);
    clock.now = 110;
    EXPECT_EQ(device.Status(), c.much_later);
    EXPECT_EQ(device.startCalls(), 2);
    // The second Start came at 11.5, so 10 shows that the first start time is kept, while the
    // accuracy and distance below are those of the second call.
    EXPECT_EQ(device.startTime(), 10);
    EXPECT_EQ(device.desiredAccuracyMeters(), 6);
    EXPECT_EQ(device.updateDistanceMeters(), 0.2f);
  }
}

TEST(SimLocationDevice, TheWarmUpEndsExactlyAtItsLength) {
  Walker walker;
  SimClock clock;
  SimLocationDevice device(walker, clock, {.warmupSeconds = 19});
  device.Start(5, 0.1f);
  clock.now = 18.999;
  EXPECT_EQ(device.Status(), LocationStatus::kInitializing);
  // The start was at 0, so elapsed time equals clock.now, and an elapsed time equal to the length
  // already counts as finished.
  clock.now = 19;
  EXPECT_EQ(device.Status(), LocationStatus::kRunning);
}

TEST(SimLocationDevice, LastFixIsTheLatestRecordedPointWhileRunning) {
  // The time field is compared with the simulated clock to pick the point, while timestamp is just
  // carried into the fix.
  const WalkPoint first{.time = 2,
                        .latitude = 45.4642035,
                        .longitude = 11.287714,
                        .altitude = 87.5f,
                        .horizontalAccuracy = 4.8f,
                        .verticalAccuracy = 3,
                        .timestamp = 1716212345.25};
  WalkPoint second = first;
  second.time = 5;
  second.latitude = 45.46427;
  second.timestamp = 1716212347.25;
  Walker walker({first, second});
  SimClock clock;
  SimLocationDevice device(walker, clock, {.warmupSeconds = 1});

  clock.now = 3;
  EXPECT_EQ(device.LastFix().latitude, 0) << "not started";
  device.Start(5, 0.1f);
  clock.now = 3.5;
  EXPECT_EQ(device.LastFix().latitude, 0) << "still initialising";
  // Started at 3 with a warm-up of 1 s, the device has run since 4; 4.999 is still short of the
  // second point's time.
  clock.now = 4.999;
  EXPECT_EQ(device.LastFix().timestamp, first.timestamp) << "the point at or before now";
  clock.now = 5;
  LocationFix fix = device.LastFix();
  // The fix carries coordinates as float, so the recorded doubles are narrowed in the same way
  // before comparing.
  EXPECT_EQ(fix.latitude, static_cast<float>(second.latitude));
  EXPECT_EQ(fix.longitude, static_cast<float>(second.longitude));
  EXPECT_EQ(fix.altitude, second.altitude);
  EXPECT_EQ(fix.horizontalAccuracy, second.horizontalAccuracy);
  EXPECT_EQ(fix.verticalAccuracy, second.verticalAccuracy);
  EXPECT_EQ(fix.timestamp, second.timestamp);

  // Without a warm-up this device runs at once, so the zero fix can only come from the walk, whose
  // first point is at 2.
  SimLocationDevice early(walker, clock, {.warmupSeconds = 0});
  clock.now = 1;
  early.Start(5, 0.1f);
  EXPECT_EQ(early.LastFix().timestamp, 0) << "before the first point";
}

TEST(SimLocationDevice, FixesCoarserThanTheLimitAreNotTaken) {
  // A receiver's cold start: a cell-tower fix, a Wi-Fi one, then satellites, one of them poor.
  const float kAccuracies[] = {1500, 80, 6, 40, 4};
  std::vector<WalkPoint> points;
  for (size_t i = 0; i < std::size(kAccuracies); ++i) {
    points.push_back({.time = static_cast<double>(i),
                      .horizontalAccuracy = kAccuracies[i],
                      .timestamp = 100.0 + static_cast<double>(i)});
  }
  Walker walker(points);
  SimClock clock;
  SimLocationDevice device(walker, clock, {.warmupSeconds = 0, .maxAccuracyMeters = 25});
  device.Start(5, 0.1f);
  // Points 0 and 1 (1500 m and 80 m) exceed the limit of 25, so there is no fix yet. Point 3 (40
  // m) is passed over too, and the fix of point 2 stays in place until point 4.
  const double kTaken[] = {0, 0, 102, 102, 104};
  for (size_t i = 0; i < std::size(kTaken); ++i) {
    clock.now = static_cast<double>(i) + 0.5;
    EXPECT_EQ(device.LastFix().timestamp, kTaken[i]) << "at " << clock.now;
  }
}

TEST(SimLocationDevice, RecordsTheCompassAndTheUserSwitch) {
  Walker walker;
  SimClock clock;
  SimLocationDevice off(walker, clock, {.enabledByUser = false});
  EXPECT_FALSE(off.IsEnabledByUser());
  EXPECT_FALSE(off.compassEnabled());
  off.EnableCompass(true);
  EXPECT_TRUE(off.compassEnabled());
  EXPECT_TRUE(SimLocationDevice(walker, clock).IsEnabledByUser());
}

}  // namespace
}  // namespace sitewalk
