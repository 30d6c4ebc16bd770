#pragma once

#include <span>
#include <string_view>

namespace sitewalk {

// The side of a cell, as seen on the map.
enum class Side { kNorth, kEast, kSouth, kWest };

// One waypoint of a planned walk. The walk goes in a straight line from each waypoint to the next.
struct Stop {
  enum class Kind {
    kPoint,   // a fixed position outside every zone
    kZone,    // the centre of a zone cell, to be found by the geofence
    kBeside,  // the centre of the level-17 cell across one side of a zone cell, to walk round it
  };
  Kind kind;
  std::string_view cell;  // the zone token (kZone, kBeside)
  Side side;              // kBeside only
  double lat;             // degrees, kPoint only
  double lon;             // degrees, kPoint only
};

constexpr Stop At(double lat, double lon) {
  return {Stop::Kind::kPoint, "", Side::kNorth, lat, lon};
}
constexpr Stop Through(std::string_view zone) {
  return {Stop::Kind::kZone, zone, Side::kNorth, 0, 0};
}
constexpr Stop Beside(std::string_view zone, Side side) {
  return {Stop::Kind::kBeside, zone, side, 0, 0};
}

struct WalkPlan {
  std::string_view name;   // the file name without ".gpx"
  std::string_view title;  // the GPX track name
  double elevation;        // metres, the same for every point
  std::span<const Stop> stops;
};

}  // namespace sitewalk
