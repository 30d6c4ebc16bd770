/*
 * Checks how a gpsd report becomes a location fix, or none at all. The cases start from one
 * complete report and change a few fields, so each result can be traced to those fields. A missing
 * estimate falls back to another source or to a constant, while a missing mode, time or position
 * refuses the whole report.
 */
#include "hosts/gpsd/gpsd_fix.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace sitewalk {
namespace {

// A 3D report with every estimate, which each case below changes in one way.
GpsdReport Full() {
  GpsdReport report;
  report.mode = 3;
  report.time = 1714564801.5;
  report.latitude = 44.50473;
  report.longitude = 11.290804;
  report.altitudeMsl = 50;
  report.altitudeHae = 95;
  // The 17.1 is deliberately unlike the radius of epx and epy, sqrt(6 * 6 + 8 * 8) = 10, so the
  // result tells which source was used. The two altitudes differ for the same reason.
  report.eph = 17.1;
  report.epx = 6;
  report.epy = 8;
  report.epv = 21.5;
  return report;
}

struct FixCase {
  const char* name;
  GpsdReport report;
  // Expected horizontal and vertical accuracy and altitude.
  float horizontal;
  float vertical;
  float altitude;
};

TEST(UsableFix, TakesGpsdEstimatesAndNeverPassesOnANaN) {
  // Each call changes a fresh copy of the full report, so no case affects another.
  auto with = [](auto change) {
    GpsdReport report = Full();
    change(report);
    return report;
  };
  const FixCase kCases[] = {
      {"every estimate", Full(), 17.1f, 21.5f, 50},
      {"no eph: radius of epx and epy", with([](GpsdReport& r) { r.eph = NAN; }), 10, 21.5f, 50},
      {"no eph, no epy", with([](GpsdReport& r) { r.eph = r.epy = NAN; }),
       kUnknownHorizontalAccuracy, 21.5f, 50},
      {"no epv", with([](GpsdReport& r) { r.epv = NAN; }), 17.1f, kUnknownVerticalAccuracy, 50},
      {"no mean sea level: ellipsoid", with([](GpsdReport& r) { r.altitudeMsl = NAN; }), 17.1f,
       21.5f, 95},
      {"2D, nothing but the position", with([](GpsdReport& r) {
         // With neither altitude known the fix carries 0, not NaN.
         r.mode = 2;
         r.altitudeMsl = r.altitudeHae = r.eph = r.epx = r.epy = r.epv = NAN;
       }),
       kUnknownHorizontalAccuracy, kUnknownVerticalAccuracy, 0},
  };
  for (const FixCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::optional<LocationFix> fix = UsableFix(c.report);
    ASSERT_TRUE(fix.has_value());
    // The report holds doubles and the fix floats, so the expected value is a float literal and
    // the comparison can be exact.
    EXPECT_EQ(fix->latitude, 44.50473f);
    EXPECT_EQ(fix->longitude, 11.290804f);
    EXPECT_EQ(fix->altitude, c.altitude);
    // NaN equals nothing, itself included, so these equality checks also fail if a NaN gets
    // through.
    EXPECT_EQ(fix->horizontalAccuracy, c.horizontal);
    EXPECT_EQ(fix->verticalAccuracy, c.vertical);
    EXPECT_EQ(fix->timestamp, 1714564801.5);
  }
}

// Each case breaks one field and leaves the others good, so the refusal can only come from that
// field. A time of 0 counts as no time, and NaN needs a case of its own because it fails every
// ordered comparison with a limit.
TEST(UsableFix, RefusesReportsWithoutAFixATimeOrAPositionOnEarth) {
  auto with = [](auto change) {
    GpsdReport report = Full();
    change(report);
    return report;
  };
  const std::pair<const char*, GpsdReport> kCases[] = {
      {"mode not seen", with([](GpsdReport& r) { r.mode = 0; })},
      {"no fix", with([](GpsdReport& r) { r.mode = 1; })},
      {"no time", with([](GpsdReport& r) { r.time = 0; })},
      {"no latitude", with([](GpsdReport& r) { r.latitude = NAN; })},
      {"no longitude", with([](GpsdReport& r) { r.longitude = NAN; })},
      {"latitude past the pole", with([](GpsdReport& r) { r.latitude = 95; })},
      {"latitude past the south pole", with([](GpsdReport& r) { r.latitude = -90.5; })},
      {"longitude past the antimeridian", with([](GpsdReport& r) { r.longitude = 500; })},
      {"longitude past it westwards", with([](GpsdReport& r) { r.longitude = -180.001; })},
      {"infinite latitude", with([](GpsdReport& r) { r.latitude = INFINITY; })},
  };
  for (const auto& [name, report] : kCases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(UsableFix(report).has_value());
  }
}

// The limits themselves belong to the valid range: 90 and 180 pass here, while the test above
// refuses -90.5 and -180.001.
TEST(UsableFix, TakesThePolesAndTheAntimeridian) {
  const std::pair<double, double> kEdges[] = {{90, 180}, {-90, -180}, {0, 180}};
  for (const auto& [latitude, longitude] : kEdges) {
    SCOPED_TRACE(std::to_string(latitude) + " " + std::to_string(longitude));
    GpsdReport report = Full();
    report.latitude = latitude;
    report.longitude = longitude;
    std::optional<LocationFix> fix = UsableFix(report);
    ASSERT_TRUE(fix.has_value());
    EXPECT_EQ(fix->latitude, static_cast<float>(latitude));
    EXPECT_EQ(fix->longitude, static_cast<float>(longitude));
  }
}

}  // namespace
}  // namespace sitewalk
