/*
 * Turns a recorded track into a walk with two paths: the true one, and the fixes a receiver would
 * report along it. Times come from the track or, when its first point has none, from the distance
 * covered at walking speed. Noise moves the fixes only, and the same seed repeats it.
 */
#include "cli/walk_from_track.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

#include "platform/sim/gauss_markov.h"

namespace sitewalk {
namespace {

// Stands in when a point has no hdop; the vertical value below does the same for a missing
// vertical accuracy.
constexpr float kDefaultHorizontalAccuracy = 5.0f;
constexpr float kDefaultVerticalAccuracy = 8.0f;
// Recorded walks usually start with a real date; one without times starts at this instant.
constexpr double kUntimedStartEpoch = 1779000000.0;
// A fix's accuracy is the radius that holds the true position with 68 % probability: for a
// circular Gaussian error of standard deviation sigma per axis, sigma * sqrt(-2 ln 0.32).
constexpr double kAccuracyRadiusPerSigma = 1.5096;

}  // namespace

Walk WalkFromTrack(const Track& track, double noiseMeters, uint64_t seed, double noiseTauSeconds) {
  const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
  Walk walk;
  bool timed = !track.points.empty() && track.points.front().time.has_value();
  double firstTime = timed ? *track.points.front().time : 0;
  double distance = 0;
  std::vector<WalkPoint>& path = walk.truePath.Own();
  path.reserve(track.points.size());
  for (size_t i = 0; i < track.points.size(); ++i) {
    const TrackPoint& point = track.points[i];
    if (i > 0 && !timed) {
      const TrackPoint& previous = track.points[i - 1];
      double step = 0;
      earth.Inverse(previous.latitude, previous.longitude, point.latitude, point.longitude, step);
      distance += step;
    }
    WalkPoint walkPoint;
    // Seconds since the first point, so the walk starts at 0: times of 1000 and 1060 become 0 and
    // 60.
    walkPoint.time = timed ? *point.time - firstTime : distance / kWalkingSpeed;
    walkPoint.timestamp = timed ? *point.time : kUntimedStartEpoch + walkPoint.time;
    walkPoint.latitude = point.latitude;
    walkPoint.longitude = point.longitude;
    walkPoint.altitude = static_cast<float>(point.elevation.value_or(0));
    walkPoint.horizontalAccuracy =
        point.hdop ? static_cast<float>(*point.hdop * kUereMeters) : kDefaultHorizontalAccuracy;
    walkPoint.verticalAccuracy = point.verticalAccuracy
                                     ? static_cast<float>(*point.verticalAccuracy)
                                     : kDefaultVerticalAccuracy;
    path.push_back(walkPoint);
  }
  walk.fixes = walk.truePath;
  // Without noise the fixes equal the true path and the seed has no effect.
  if (noiseMeters > 0) {
    Random random(seed);
    GaussMarkov eastError(noiseMeters, noiseTauSeconds), northError(noiseMeters, noiseTauSeconds);
    const double noiseRadius = kAccuracyRadiusPerSigma * noiseMeters;
    double previousTime = 0;
    for (WalkPoint& fix : walk.fixes.Own()) {
      const double dt = fix.time - previousTime;
      previousTime = fix.time;
      // Both axes draw from one generator, east first; swapping them would change the walk a seed
      // gives.
      double east = eastError.Next(random, dt), north = northError.Next(random, dt);
      // Independent errors add in quadrature: 5 m with 3 m of noise gives hypot(5, 4.53), about
      // 6.75 m.
      fix.horizontalAccuracy = static_cast<float>(std::hypot(fix.horizontalAccuracy, noiseRadius));
      // Clockwise from north, as Direct expects, hence east as the first argument: east 3, north 0
      // gives 90 degrees.
      double azimuth = std::atan2(east, north) * 180.0 / M_PI;
      earth.Direct(fix.latitude, fix.longitude, azimuth, std::hypot(east, north), fix.latitude,
                   fix.longitude);
    }
  }
  return walk;
}

}  // namespace sitewalk
