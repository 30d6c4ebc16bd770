/*
 * Turns a gpsd report into a fix in two stages: a missing mode, time or position refuses the
 * report, while a missing altitude or error estimate only falls back to the next best value.
 */
#include "hosts/gpsd/gpsd_fix.h"
#include "platform/lat_lon.h"

namespace sitewalk {
namespace {

constexpr int kMode2d = 2;
constexpr int kMode3d = 3;
// The bounds the track readers hold every position to, so that no source of fixes is laxer.

float FiniteOr(double value, float fallback) {
  return std::isfinite(value) ? static_cast<float>(value) : fallback;
}

}  // namespace

std::optional<LocationFix> UsableFix(const GpsdReport& report) {
  if (report.mode != kMode2d && report.mode != kMode3d) return std::nullopt;
  if (report.time == 0 || !std::isfinite(report.time)) return std::nullopt;
  if (!OnEarth(report.latitude, report.longitude)) return std::nullopt;
  LocationFix fix;
  fix.latitude = static_cast<float>(report.latitude);
  fix.longitude = static_cast<float>(report.longitude);
  fix.altitude = FiniteOr(report.altitudeMsl, FiniteOr(report.altitudeHae, 0.0f));
  // Without eph, an epx of 3 and an epy of 4 give a radius of 5. If either is NaN the radius is
  // not finite, and the unknown accuracy stands in.
  fix.horizontalAccuracy = FiniteOr(
      report.eph, FiniteOr(std::hypot(report.epx, report.epy), kUnknownHorizontalAccuracy));
  fix.verticalAccuracy = FiniteOr(report.epv, kUnknownVerticalAccuracy);
  fix.timestamp = report.time;
  return fix;
}

}  // namespace sitewalk
