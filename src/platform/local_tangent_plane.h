#pragma once

namespace sitewalk {

// East-north-up coordinates on the WGS84 ellipsoid around an origin, through earth-centred
// coordinates, computed with the portable elementary functions: the same bits on every build.
// Positions are on the ellipsoid (height 0).
class LocalTangentPlane {
 public:
  LocalTangentPlane() : LocalTangentPlane(0, 0) {}
  // The origin, latitude and longitude in degrees.
  LocalTangentPlane(double latitude, double longitude);

  struct EastNorth {
    double east = 0;  // metres
    double north = 0;
  };
  struct Geodetic {
    double latitude = 0;  // degrees
    double longitude = 0;
  };

  // Where a position on the ellipsoid lies in the origin's east-north plane (its "up" dropped).
  EastNorth Forward(double latitude, double longitude) const;
  // The ellipsoid's position below (or above) a point of the origin's tangent plane.
  Geodetic Reverse(double east, double north) const;

 private:
  struct Earth {
    double x = 0, y = 0, z = 0;
  };
  static Earth ToEarth(double latitude, double longitude);

  double sinLat_ = 0, cosLat_ = 1, sinLon_ = 0, cosLon_ = 1;
  Earth origin_;
};

}  // namespace sitewalk
