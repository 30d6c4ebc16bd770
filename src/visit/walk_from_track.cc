/*
 * Builds a walk from a recorded track: the true path and the fixes that are reported along it.
 * WalkPointMaker converts the points one by one, in order, because untimed tracks get their times
 * from the distance summed so far. WithFixes then starts the fixes from the true path and, when
 * noise is asked for, displaces each one. The two public functions differ only in whether the
 * track keeps its points.
 */
#include "visit/walk_from_track.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <deque>

#include "hosts/sim/gauss_markov.h"
#include "platform/location.h"
#include "platform/portable_math.h"

namespace sitewalk {
namespace {

// Recorded walks usually start with a real date; one without times starts at this instant.
constexpr double kUntimedStartEpoch = 1779000000.0;
// A fix's accuracy is the radius that holds the true position with 68 % probability: for a
// circular Gaussian error of standard deviation sigma per axis, sigma * sqrt(-2 ln 0.32).
constexpr double kAccuracyRadiusPerSigma = 1.5096;

// Turns the points of a track, in order, into those of its walk; each needs only the one before.
class WalkPointMaker {
 public:
  // The first point alone decides whether the track is timed. If it is, later points need a time
  // too, since Next dereferences it untested.
  explicit WalkPointMaker(const std::deque<TrackPoint>& points)
      : timed_(!points.empty() && points.front().time.has_value()),
        firstTime_(timed_ ? *points.front().time : 0) {}

  WalkPoint Next(const TrackPoint& point) {
    if (started_ && !timed_) {
      double step = 0;
      earth_.Inverse(previous_.latitude, previous_.longitude, point.latitude, point.longitude,
                     step);
      distance_ += step;
    }
    started_ = true;
    previous_ = {point.latitude, point.longitude};
    WalkPoint walkPoint;
    // In an untimed track a point 14 m along gets 14 / 1.4 = 10 s, and its timestamp is the start
    // epoch plus 10.
    walkPoint.time = timed_ ? *point.time - firstTime_ : distance_ / kWalkingSpeed;
    walkPoint.timestamp = timed_ ? *point.time : kUntimedStartEpoch + walkPoint.time;
    walkPoint.latitude = point.latitude;
    walkPoint.longitude = point.longitude;
    walkPoint.altitude = static_cast<float>(point.elevation.value_or(0));
    walkPoint.horizontalAccuracy =
        point.hdop ? static_cast<float>(*point.hdop * kUereMeters) : kUnknownHorizontalAccuracy;
    walkPoint.verticalAccuracy = point.verticalAccuracy
                                     ? static_cast<float>(*point.verticalAccuracy)
                                     : kUnknownVerticalAccuracy;
    return walkPoint;
  }

 private:
  const GeographicLib::Geodesic& earth_ = GeographicLib::Geodesic::WGS84();
  // Must stay declared before `firstTime_`, whose initializer reads it; members are initialized in
  // declaration order.
  bool timed_;
  double firstTime_;
  double distance_ = 0;
  bool started_ = false;
  GeoPoint previous_;  // once started
};

Walk WithFixes(WalkPoints truePath, double noiseMeters, uint64_t seed, double noiseTauSeconds) {
  Walk walk;
  walk.truePath = std::move(truePath);
  walk.fixes = walk.truePath;
  if (noiseMeters <= 0) return walk;
  const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
  Random random(seed);
  GaussMarkov eastError(noiseMeters, noiseTauSeconds), northError(noiseMeters, noiseTauSeconds);
  const double noiseRadius = kAccuracyRadiusPerSigma * noiseMeters;
  double previousTime = 0;
  for (WalkPoint& fix : walk.fixes.Own()) {
    // Both kinds of track start at time 0, so the first step is 0.
    const double dt = fix.time - previousTime;
    previousTime = fix.time;
    // East is drawn before north; swapping the draws would change the walk a given seed produces.
    double east = eastError.Next(random, dt), north = northError.Next(random, dt);
    // Independent errors add as squares: a recorded 10 m with 5 m of noise (radius 7.548 m) gives
    // about 12.53 m.
    fix.horizontalAccuracy =
        static_cast<float>(portable::Hypot(fix.horizontalAccuracy, noiseRadius));
    // Azimuth runs clockwise from north, hence east as the first argument: an error due east gives
    // 90 degrees.
    double azimuth = portable::Atan2(east, north) * 180.0 / M_PI;
    earth.Direct(fix.latitude, fix.longitude, azimuth, portable::Hypot(east, north), fix.latitude,
                 fix.longitude);
  }
  return walk;
}

}  // namespace

Walk WalkFromTrack(const Track& track, double noiseMeters, uint64_t seed, double noiseTauSeconds) {
  WalkPointMaker maker(track.points);
  WalkPoints path;
  for (const TrackPoint& point : track.points) path.push_back(maker.Next(point));
  return WithFixes(std::move(path), noiseMeters, seed, noiseTauSeconds);
}

Walk TakeWalkFromTrack(Track& track, double noiseMeters, uint64_t seed, double noiseTauSeconds) {
  WalkPointMaker maker(track.points);
  WalkPoints path;
  // The maker copies the coordinates it needs for the next step, so the front point can go at
  // once.
  for (; !track.points.empty(); track.points.pop_front()) {
    path.push_back(maker.Next(track.points.front()));
  }
  // Swapping with an empty deque also gives back storage that the emptied one may still hold.
  std::deque<TrackPoint>().swap(track.points);
  return WithFixes(std::move(path), noiseMeters, seed, noiseTauSeconds);
}

}  // namespace sitewalk
