#include "hosts/sim/walker.h"

#include <algorithm>
#include <cmath>

#include "platform/portable_math.h"

namespace sitewalk {
namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// Bearing from a to b on a sphere, degrees clockwise from north; good enough for the few metres
// between fixes, where it only turns the camera.
double Bearing(const WalkPoint& a, const WalkPoint& b) {
  double lat1 = a.latitude * kDegreesToRadians;
  double lat2 = b.latitude * kDegreesToRadians;
  double dLon = (b.longitude - a.longitude) * kDegreesToRadians;
  using portable::Cos, portable::Sin;
  double y = Sin(dLon) * Cos(lat2);
  double x = Cos(lat1) * Sin(lat2) - Sin(lat1) * Cos(lat2) * Cos(dLon);
  double degrees = portable::Atan2(y, x) / kDegreesToRadians;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

bool SamePlace(const WalkPoint& a, const WalkPoint& b) {
  return a.latitude == b.latitude && a.longitude == b.longitude;
}

}  // namespace

WalkPoints& WalkPath::Own() {
  if (!points_) {
    points_ = std::make_shared<WalkPoints>();
  } else if (points_.use_count() > 1) {
    points_ = std::make_shared<WalkPoints>(*points_);
  }
  return *points_;
}

Walker::Walker(WalkPath points) : points_(std::move(points)) {}

size_t Walker::SegmentAt(double time) const {
  // Several parts of the phone ask for the same frame's time, and a frame's time lies in the
  // segment of the one before almost always.
  if (cursorFrom_ <= time && time < cursorUntil_) return cursor_;
  // Index of the last point at or before `time` (0 when before the first).
  auto holds = [&](size_t i) {
    return i < points_.size() && points_[i].time <= time &&
           (i + 1 == points_.size() || time < points_[i + 1].time);
  };
  if (holds(cursor_ + 1)) {
    ++cursor_;
  } else if (!holds(cursor_)) {
    auto after = std::upper_bound(points_.begin(), points_.end(), time,
                                  [](double t, const WalkPoint& point) { return t < point.time; });
    cursor_ = after == points_.begin() ? 0 : static_cast<size_t>(after - points_.begin() - 1);
  }
  from_ = &points_[cursor_];
  until_ = cursor_ + 1 < points_.size() ? &points_[cursor_ + 1] : nullptr;
  cursorFrom_ = from_->time;
  cursorUntil_ = until_ ? until_->time : INFINITY;
  return cursor_;
}

void Walker::Append(const WalkPoint& point) {
  points_.push_back(point);
  cursorFrom_ = INFINITY;
}

Walker::Place Walker::Locate(double time) const {
  if (points_.empty()) return {};
  size_t i = SegmentAt(time);
  if (time <= from_->time || until_ == nullptr) return {i, 0.0};
  double span = until_->time - from_->time;
  return {i, span > 0 ? (time - from_->time) / span : 1.0};
}

GeoPoint Walker::PositionAt(double time) const {
  if (points_.empty()) return {};
  Place place = Locate(time);
  const WalkPoint& a = *from_;
  if (place.fraction == 0) return {a.latitude, a.longitude};
  const WalkPoint& b = *until_;
  double f = place.fraction;
  return {a.latitude + (b.latitude - a.latitude) * f,
          a.longitude + (b.longitude - a.longitude) * f};
}

double Walker::HeadingAt(double time) const {
  if (points_.size() < 2) return 0;
  size_t i = SegmentAt(time);
  if (i + 1 == points_.size()) --i;
  // Standing still keeps the direction of the last move.
  for (size_t k = i + 1; k-- > 0;) {
    if (!SamePlace(points_[k], points_[k + 1])) return Bearing(points_[k], points_[k + 1]);
  }
  return 0;
}

const WalkPoint* Walker::LastPointAt(double time) const {
  if (points_.empty() || time < points_.front().time) return nullptr;
  SegmentAt(time);
  return from_;
}

std::optional<std::size_t> Walker::LastIndexAt(double time) const {
  if (points_.empty() || time < points_.front().time) return std::nullopt;
  return SegmentAt(time);
}

}  // namespace sitewalk
