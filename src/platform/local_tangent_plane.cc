#include "platform/local_tangent_plane.h"

#include <cmath>

#include "platform/portable_math.h"

namespace sitewalk {
namespace {

constexpr double kEquatorialRadius = 6378137.0;  // metres, WGS84
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kEccentricitySquared = kFlattening * (2 - kFlattening);
constexpr double kDegree = 0x1.1df46a2529d39p-6;  // pi / 180
// Enough for the latitude of a point near the surface to settle in the last bit.
constexpr int kLatitudeIterations = 6;

double PrimeVerticalRadius(double sinLat) {
  return kEquatorialRadius / std::sqrt(1 - kEccentricitySquared * sinLat * sinLat);
}

}  // namespace

LocalTangentPlane::LocalTangentPlane(double latitude, double longitude)
    : sinLat_(portable::Sin(latitude * kDegree)),
      cosLat_(portable::Cos(latitude * kDegree)),
      sinLon_(portable::Sin(longitude * kDegree)),
      cosLon_(portable::Cos(longitude * kDegree)),
      origin_(ToEarth(latitude, longitude)) {}

LocalTangentPlane::Earth LocalTangentPlane::ToEarth(double latitude, double longitude) {
  const double sinLat = portable::Sin(latitude * kDegree);
  const double cosLat = portable::Cos(latitude * kDegree);
  const double n = PrimeVerticalRadius(sinLat);
  return {n * cosLat * portable::Cos(longitude * kDegree),
          n * cosLat * portable::Sin(longitude * kDegree), n * (1 - kEccentricitySquared) * sinLat};
}

LocalTangentPlane::EastNorth LocalTangentPlane::Forward(double latitude, double longitude) const {
  const Earth p = ToEarth(latitude, longitude);
  const double dx = p.x - origin_.x, dy = p.y - origin_.y, dz = p.z - origin_.z;
  // The rows of the rotation from earth-centred axes to east and north, applied as a matrix is.
  const double east = -sinLon_ * dx + cosLon_ * dy;
  const double north = (-cosLon_ * sinLat_) * dx + (-sinLon_ * sinLat_) * dy + cosLat_ * dz;
  return {east, north};
}

LocalTangentPlane::Geodetic LocalTangentPlane::Reverse(double east, double north) const {
  // Back to earth-centred coordinates: east and north are the plane's axes at the origin.
  const double along = -sinLat_ * north;
  const double x = origin_.x + cosLon_ * along - sinLon_ * east;
  const double y = origin_.y + sinLon_ * along + cosLon_ * east;
  const double z = origin_.z + cosLat_ * north;
  const double p = portable::Hypot(x, y);
  // The latitude whose normal through the surface meets the point: a fixed-point iteration that
  // starts from the geocentric latitude.
  double latitude = portable::Atan2(z, p * (1 - kEccentricitySquared));
  for (int i = 0; i < kLatitudeIterations; ++i) {
    const double sinLat = portable::Sin(latitude);
    const double n = PrimeVerticalRadius(sinLat);
    latitude = portable::Atan2(z + kEccentricitySquared * n * sinLat, p);
  }
  return {latitude / kDegree, portable::Atan2(y, x) / kDegree};
}

}  // namespace sitewalk
