/*
 * Runs the location service on a simulated device, frame by frame, and checks which lines it logs,
 * at what engine time, and which values it stores. Most tests build a LocationRig from a device
 * configuration and a list of walk points, advance it with RunUntil, then compare the log and the
 * readings with what the points should give. LocationService::Instance() is static and outlives a
 * rig, so a value left by one case is visible to the next until another service starts. The table
 * cases rely on a new start replacing it.
 */
#include "location/location_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log_capture.h"
#include "location_rig.h"
#include "test_device.h"

namespace sitewalk {
namespace {

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::LocationRig;
using ::testing::Pair;
using testing::TimedLine;

// Every value chosen so that its logged text differs from its stored float.
const WalkPoint kPoint{.time = 0,
                       .latitude = 45.4642035,
                       .longitude = 11.287714,
                       .altitude = 87.5f,
                       .horizontalAccuracy = 4.8f,
                       .verticalAccuracy = 3,
                       .timestamp = 1716212345.25};
constexpr std::string_view kStart = "LocationService: Start.";
// Logged once, when the service first has a fix. The latitude 45.4642035 is cut to seven
// significant digits, 45.46420, and loses its trailing zero; the time keeps up to fifteen digits.
constexpr std::string_view kFull =
    "LocationService: Location: Lat45.4642 Lon: 11.28771 Alt: 87.5 horizAccuracy: 4.8 "
    "verticalAccuracy: 3 time: 1716212345.25";
// Follows the full line in the same frame and then repeats every 2 s.
constexpr std::string_view kShort = "LocationService: Location: Lat45.4642 Lon: 11.28771";
// The short line for a latitude of 45.46427, which the tests use as the second point of a walk.
constexpr std::string_view kLaterShort = "LocationService: Location: Lat45.46427 Lon: 11.28771";
constexpr std::string_view kTimedOut = "LocationService: Timed out";
constexpr std::string_view kFailed = "LocationService: Unable to determine device location";

// Gathers the component's public fields into the type that Instance() yields, so both compare with
// the same expected value.
LocationReading ReadingOf(const LocationService& service) {
  return {service.latitude, service.longitude, service.altitude, service.horizAccuracy,
          service.vertAccuracy};
}

// Narrows the coordinates to float, the precision the service stores. Comparing against the
// doubles would fail for values such as 45.4642035.
LocationReading ReadingOf(const WalkPoint& point) {
  return {static_cast<float>(point.latitude), static_cast<float>(point.longitude), point.altitude,
          point.horizontalAccuracy, point.verticalAccuracy};
}

}  // namespace

// Declared in the namespace of LocationReading, outside the unnamed one, because GoogleTest finds
// it by argument-dependent lookup, which does not look into an unnamed namespace.
void PrintTo(const LocationReading& r, std::ostream* os) {
  *os << "{" << r.latitude << ", " << r.longitude << ", " << r.altitude << ", " << r.horizAccuracy
      << ", " << r.vertAccuracy << "}";
}

namespace {

// One device configuration and its full expected outcome. The lines must match exactly, times
// included, so a line too many within runSeconds fails the case as well.
struct StartCase {
  const char* name;
  SimLocationConfig config;
  double runSeconds;
  std::vector<TimedLine> lines;
  bool startsDevice;
  bool storesFix;
};

// The service starts at frame 0 (time 0) and every wait of the start routine lasts 1 s, so a
// line's time is the number of waits made before it.
const StartCase kStartCases[] = {
    {"switched off", {.enabledByUser = false}, 25, {{0, std::string(kStart)}}, false, false},
    {"running at the first test",
     {.warmupSeconds = 0},
     6,
     {{0, std::string(kStart)},
      {0, std::string(kFull)},
      {0, std::string(kShort)},
      {2, std::string(kShort)},
      {4, std::string(kShort)},
      {6, std::string(kShort)}},
     true,
     true},
    {"failed at the first test",
     {.warmupSeconds = 0, .failStart = true},
     25,
     {{0, std::string(kStart)}, {0, std::string(kFailed)}},
     true,
     false},
    {"failed after three waits",
     {.warmupSeconds = 3, .failStart = true},
     25,
     {{0, std::string(kStart)}, {3, std::string(kFailed)}},
     true,
     false},
    {"initialising for 19 waits, then running",
     {.warmupSeconds = 19},
     21,
     {{0, std::string(kStart)},
      {19, std::string(kFull)},
      {19, std::string(kShort)},
      {21, std::string(kShort)}},
     true,
     true},
    {"running from within the twentieth wait",
     {.warmupSeconds = 19.5},
     30,
     {{0, std::string(kStart)}, {20, std::string(kTimedOut)}},
     true,
     false},
    {"never ready",
     {.neverReady = true},
     30,
     {{0, std::string(kStart)}, {20, std::string(kTimedOut)}},
     true,
     false},
};

// The edge lies at the twentieth wait. A device ready at 19 s is seen running by the test after
// the nineteenth wait; one ready at 19.5 s is first seen at 20 s, which already counts as timed
// out.
TEST(LocationService, StartRoutineOutcomes) {
  for (const StartCase& c : kStartCases) {
    SCOPED_TRACE(c.name);
    LocationRig rig(c.config, {kPoint});
    EXPECT_THAT(rig.RunUntil(c.runSeconds), ElementsAreArray(c.lines));

    const LocationService* service = rig.Find<LocationService>("LocationService");
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(LocationService::IsInstance(*service));
    // With location switched off by the user, neither the compass nor the device service may be
    // touched.
    EXPECT_EQ(rig.device.compassEnabled(), c.startsDevice);
    EXPECT_EQ(rig.device.startCalls(), c.startsDevice ? 1 : 0);
    if (c.startsDevice) {
      EXPECT_EQ(rig.device.desiredAccuracyMeters(), 5.0f);
      EXPECT_EQ(rig.device.updateDistanceMeters(), 0.1f);
    }
    // A start that fails or times out leaves the default reading. As an earlier case in the table
    // has stored a fix, this also shows that a new service replaces the old shared values.
    const LocationReading stored = c.storesFix ? ReadingOf(kPoint) : LocationReading{};
    EXPECT_EQ(ReadingOf(*service), stored);
    EXPECT_EQ(LocationService::Instance(), stored);
  }
}

// One walk point with the full and short lines it should give.
struct FormatCase {
  WalkPoint point;
  std::string_view full;
  std::string_view brief;
};

// The first case needs rounding: 45.123456789 gives 45.12346 and -151.215297 gives -151.2153. The
// second covers zero, a negative altitude and fractions that need no rounding.
const FormatCase kFormatCases[] = {
    {{.latitude = 45.123456789,
      .longitude = -151.215297,
      .altitude = 200,
      .horizontalAccuracy = 0.1f,
      .verticalAccuracy = 0,
      .timestamp = 1716212345.123456789},
     "LocationService: Location: Lat45.12346 Lon: -151.2153 Alt: 200 horizAccuracy: 0.1 "
     "verticalAccuracy: 0 time: 1716212345.12346",
     "LocationService: Location: Lat45.12346 Lon: -151.2153"},
    {{.latitude = 0,
      .longitude = 9.18951,
      .altitude = -3.25f,
      .horizontalAccuracy = 12,
      .verticalAccuracy = 0.5f,
      .timestamp = 0.5},
     "LocationService: Location: Lat0 Lon: 9.18951 Alt: -3.25 horizAccuracy: 12 "
     "verticalAccuracy: 0.5 time: 0.5",
     "LocationService: Location: Lat0 Lon: 9.18951"},
};

// Frame 0 alone is enough, since with no warm-up the start, full and short lines all fall in it.
// The stored value must be the whole float: one rounded to 45.12346 as in the log would be a
// different float and fail.
TEST(LocationService, LogsAtMostSevenDigitsAndFifteenForTheTimeButStoresWholeFloats) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.full);
    LocationRig rig({.warmupSeconds = 0}, {c.point});
    EXPECT_THAT(rig.RunUntil(0),
                ElementsAre(TimedLine{0, std::string(kStart)}, TimedLine{0, std::string(c.full)},
                            TimedLine{0, std::string(c.brief)}));
    EXPECT_EQ(LocationService::Instance(), ReadingOf(c.point));
  }
}

// The second point applies from 3 s, between two updates, so the line at 2 s still shows the first
// and the one at 4 s the second. The new altitude appears in the stored reading but in no log
// line, as the full line is not repeated.
TEST(LocationService, EveryUpdateReadsTheLatestFix) {
  WalkPoint later = kPoint;
  later.time = 3;
  later.latitude = 45.46427;
  later.altitude = 90;
  LocationRig rig({.warmupSeconds = 0}, {kPoint, later});
  EXPECT_THAT(rig.RunUntil(4),
              ElementsAre(TimedLine{0, std::string(kStart)}, TimedLine{0, std::string(kFull)},
                          TimedLine{0, std::string(kShort)}, TimedLine{2, std::string(kShort)},
                          TimedLine{4, std::string(kLaterShort)}));
  EXPECT_EQ(LocationService::Instance(), ReadingOf(later));
}

// A service that never leaves the stopped status, even once started.
class StoppedLocation : public LocationDevice {
 public:
  bool IsEnabledByUser() const override { return true; }
  void EnableCompass(bool) override {}
  void Start(float, float) override {}
  LocationStatus Status() const override { return LocationStatus::kStopped; }
  LocationFix LastFix() const override {
    return {45.4642035f, 11.287714f, 87.5f, 4.8f, 3, 1716212345.25};
  }
};

// The device returns the same values as kPoint, so the usual expected lines apply. It is declared
// before the host and the engine, which hold on to it, and so outlives them.
TEST(LocationService, AStoppedStatusIsTreatedAsRunning) {
  testing::LogCapture capture;
  StoppedLocation device;
  testing::TestDevice host(SimDeviceConfig{}, {.location = &device});
  Engine engine(&host);
  engine.RegisterScene(
      "Only", [](Engine& e) { e.CreateObject("LocationService").AddComponent<LocationService>(); });
  engine.Boot();
  engine.Step();
  EXPECT_THAT(capture.Lines(), ElementsAre(kStart, kFull, kShort));
  EXPECT_EQ(LocationService::Instance(), ReadingOf(kPoint));
}

// The shared reading must survive the component that wrote it, then belong to the component of the
// next visit.
TEST(LocationService, InstanceKeepsTheLastValuesOnceItsSceneHasGoneAndFollowsTheNextStart) {
  LocationRig rig({.warmupSeconds = 0}, {kPoint});
  rig.RunUntil(3);
  // A Ref turns false once its object is destroyed, so it can be tested after the scene change,
  // where a plain pointer would dangle.
  Ref<LocationService> first = rig.Find<LocationService>("LocationService");
  ASSERT_TRUE(first);

  rig.engine.LoadScene("Elsewhere");
  rig.RunUntil(10);
  EXPECT_FALSE(first);
  EXPECT_EQ(LocationService::Instance(), ReadingOf(kPoint));

  rig.engine.LoadScene("MainARScene");
  // Drops the lines of the first visit. The run to 11 s then covers less than 2 s of the second,
  // so no repeated short line follows the first three.
  rig.capture.Clear();
  rig.RunUntil(11);
  const LocationService* second = rig.Find<LocationService>("LocationService");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(LocationService::IsInstance(*second));
  EXPECT_EQ(rig.device.startCalls(), 2) << "a new visit starts the device service again";
  EXPECT_THAT(rig.capture.Lines(), ElementsAre(kStart, kFull, kShort));
}

// Becoming the instance does not stop the component that held that place before; both keep their
// own update rhythm.
TEST(LocationService, TwoComponentsBothTrackAndTheLaterOneIsTheInstance) {
  WalkPoint later = kPoint;
  later.time = 5;
  later.latitude = 45.46427;
  LocationRig rig({.warmupSeconds = 0}, {kPoint, later});
  rig.RunUntil(1);
  // Created after the frame at 1 s has run, so it starts in the next one, at about 1.02 s, and its
  // updates stay offset from those of the first.
  rig.engine.CreateObject("Second").AddComponent<LocationService>();
  rig.RunUntil(4.5);
  const LocationService* first = rig.Find<LocationService>("LocationService");
  const LocationService* second = rig.Find<LocationService>("Second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(LocationService::IsInstance(*first));
  EXPECT_TRUE(LocationService::IsInstance(*second));
  // At 4.5 s the second point, due at 5 s, has not been reached. From there to 8 s each component
  // updates twice, and all four lines show the new latitude.
  EXPECT_EQ(ReadingOf(*second), ReadingOf(kPoint));

  // Both go on every 2 s: the second at 5.02 and 7.02 s, the first at 6 and 8 s.
  EXPECT_THAT(rig.RunUntil(8), ElementsAre(Pair(_, kLaterShort), Pair(_, kLaterShort),
                                           Pair(_, kLaterShort), Pair(_, kLaterShort)));
  EXPECT_EQ(ReadingOf(*first), ReadingOf(later));
  EXPECT_EQ(ReadingOf(*second), ReadingOf(later));
  EXPECT_EQ(LocationService::Instance(), ReadingOf(later));
}

}  // namespace
}  // namespace sitewalk
