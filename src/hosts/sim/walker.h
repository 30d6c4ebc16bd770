#pragma once

#include <cmath>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/location.h"

namespace sitewalk {

// One recorded position of the walk.
struct WalkPoint {
  double time = 0;       // seconds of the simulated clock at which the walker is here
  double latitude = 0;   // degrees
  double longitude = 0;  // degrees
  float altitude = 0;    // metres
  float horizontalAccuracy = kUnknownHorizontalAccuracy;  // metres
  float verticalAccuracy = kUnknownVerticalAccuracy;      // metres
  double timestamp = 0;  // seconds since the Unix epoch, as the receiver stamped the fix
};

struct GeoPoint {
  double latitude = 0;
  double longitude = 0;
};

// A deque, as a track's points are: a walk of days grows in blocks, never as one block and a copy
// of it, and it reuses the blocks a track gives up while the walk is made from it.
using WalkPoints = std::deque<WalkPoint>;

// The points of a walk, shared by its copies: a walk of days is held once however many parts of
// the simulated phone follow it. Changing a copy that others share gives it points of its own.
class WalkPath {
 public:
  WalkPath() = default;
  WalkPath(WalkPoints points)  // NOLINT: implicit, as a sequence of points is a path
      : points_(std::make_shared<WalkPoints>(std::move(points))) {}
  WalkPath(const std::vector<WalkPoint>& points)  // NOLINT: as above
      : WalkPath(WalkPoints(points.begin(), points.end())) {}

  operator const WalkPoints&() const { return points(); }  // NOLINT
  const WalkPoints& points() const { return points_ ? *points_ : kNone; }

  std::size_t size() const { return points().size(); }
  bool empty() const { return points().empty(); }
  const WalkPoint& operator[](std::size_t i) const { return points()[i]; }
  const WalkPoint& front() const { return points().front(); }
  const WalkPoint& back() const { return points().back(); }
  WalkPoints::const_iterator begin() const { return points().begin(); }
  WalkPoints::const_iterator end() const { return points().end(); }

  void push_back(const WalkPoint& point) { Own().push_back(point); }
  // The points to change in place, this copy's own.
  WalkPoints& Own();

 private:
  static inline const WalkPoints kNone;
  std::shared_ptr<WalkPoints> points_;
};

// The visitor walking a track: where they are at any time of the simulated clock. Between two
// points they walk in a straight line at constant speed; before the first point they stand at it,
// after the last one they stay there.
class Walker {
 public:
  // `points` in time order; they are shared, not copied.
  explicit Walker(WalkPath points = {});
  explicit Walker(const std::vector<WalkPoint>& points) : Walker(WalkPath(points)) {}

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
  // The index in points() of LastPointAt's point.
  std::optional<std::size_t> LastIndexAt(double time) const;

  const WalkPoints& points() const { return points_.points(); }
  // Adds `point`, no earlier than the last one, at the end: the walk goes on from there.
  void Append(const WalkPoint& point);
  double endTime() const { return points_.empty() ? 0 : points_.back().time; }

 private:
  size_t SegmentAt(double time) const;
  WalkPath points_;
  // The segment of the last lookup, its points and the times it spans, [from, until): the clock
  // only moves forward, so the next lookup almost always lands in it or the one after. Nothing is
  // known while `cursorFrom_` is infinite; the points stay where they are while the walk grows.
  mutable size_t cursor_ = 0;
  mutable const WalkPoint* from_ = nullptr;
  mutable const WalkPoint* until_ = nullptr;  // nullptr at the last point
  mutable double cursorFrom_ = INFINITY;
  mutable double cursorUntil_ = INFINITY;
};

}  // namespace sitewalk
