#pragma once

#include <cmath>
#include <string_view>

namespace sitewalk {

// One axis of a position in degrees: what readers call it and how far from 0 it may go.
struct Axis {
  std::string_view name;
  double limit;
};

inline constexpr Axis kLatitudeAxis{"latitude", 90};
inline constexpr Axis kLongitudeAxis{"longitude", 180};

// Whether `degrees` lies on `axis`: finite and within +-limit.
inline bool WithinAxis(double degrees, const Axis& axis) {
  return std::fabs(degrees) <= axis.limit;
}

// Whether a latitude and longitude name a point on the Earth as given, not by wrapping round.
inline bool OnEarth(double latitude, double longitude) {
  return WithinAxis(latitude, kLatitudeAxis) && WithinAxis(longitude, kLongitudeAxis);
}

}  // namespace sitewalk
