#pragma once

#include <cstddef>
#include <vector>

namespace sitewalk {

// One recorded position of the walk.
struct WalkPoint {
  double time = 0;               // seconds of the simulated clock at which the walker is here
  double latitude = 0;           // degrees
  double longitude = 0;          // degrees
  float altitude = 0;            // metres
  float horizontalAccuracy = 5;  // metres
  float verticalAccuracy = 8;    // metres
  double timestamp = 0;          // seconds since the Unix epoch, as the receiver stamped the fix
};

struct GeoPoint {
  double latitude = 0;
  double longitude = 0;
};

// The visitor walking a track: where they are at any time of the simulated clock. Between two
// points they walk in a straight line at constant speed; before the first point they stand at it,
// after the last one they stay there.
class Walker {
 public:
  // `points` in time order.
  explicit Walker(std::vector<WalkPoint> points = {});

  GeoPoint PositionAt(double time) const;
  // Where along the walk the visitor is at `time`: between point `segment` and the next one, the
  // given fraction of the way (0 at or before the first point, and at the last one).
  struct Place {
    size_t segment = 0;
    double fraction = 0;
  };
  Place Locate(double time) const;
  // Direction of walking in degrees clockwise from north; the last known direction while
  // standing, 0 before the first move.
  double HeadingAt(double time) const;
  // The latest point at or before `time`, or nullptr before the first one.
  const WalkPoint* LastPointAt(double time) const;

  const std::vector<WalkPoint>& points() const { return points_; }
  double endTime() const { return points_.empty() ? 0 : points_.back().time; }

 private:
  size_t SegmentAt(double time) const;
  std::vector<WalkPoint> points_;
  // The segment of the last lookup: the clock only moves forward, so the next lookup almost
  // always lands in it or the one after.
  mutable size_t cursor_ = 0;
};

}  // namespace sitewalk
