#pragma once

#include <cmath>
#include <optional>

#include "platform/location.h"

namespace sitewalk {

// The fields of one gpsd position report (TPV) that make a fix. gpsd leaves a value it does not
// know unset; here that is NaN, or 0 for the mode and the time.
struct GpsdReport {
  int mode = 0;     // 0 not seen, 1 no fix, 2 a 2D fix, 3 a 3D fix
  double time = 0;  // seconds since the Unix epoch; 0 when the report has none
  double latitude = NAN;
  double longitude = NAN;
  double altitudeMsl = NAN;  // metres above mean sea level
  double altitudeHae = NAN;  // metres above the WGS84 ellipsoid
  double eph = NAN;          // horizontal position error, metres
  double epx = NAN;          // longitude error, metres
  double epy = NAN;          // latitude error, metres
  double epv = NAN;          // vertical error, metres
};

// Accuracies reported when gpsd has no error estimate: those a replayed track without one gets.

// The fix a report makes, or nothing when it is not usable: a usable report has a 2D or 3D mode,
// a non-zero time, a latitude in [-90, 90] and a longitude in [-180, 180]. No field of the fix is
// ever NaN:
//   altitude            altitudeMsl, else altitudeHae, else 0 (a 2D fix has none);
//   horizontalAccuracy  eph, else the radius of epx and epy together, else
//                       kUnknownHorizontalAccuracy;
//   verticalAccuracy    epv, else kUnknownVerticalAccuracy.
std::optional<LocationFix> UsableFix(const GpsdReport& report);

}  // namespace sitewalk
