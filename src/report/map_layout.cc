/*
 * Splits the drawable things of a report into maps of neighbours and measures each map. LayOutMaps
 * collects items with longitudes unwrapped around one reference, groups them on a coarse grid,
 * fills one MapArea per group, sorts the areas by weight and measures them. Items and areas hold
 * indices into the report's vectors, so a layout only has meaning together with that report,
 * unchanged.
 */
#include "report/map_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

#include "platform/lat_lon.h"

namespace sitewalk {
namespace {

// Metres per degree along a great circle of the mean Earth radius.
constexpr double kMetresPerDegree = 6371008.8 * M_PI / 180.0;

struct Item {
  // Add() picks its list by this number, so the order here must match the order of the lists
  // there.
  enum Kind { kSite, kZone, kPlacement, kPath, kFix } kind;
  size_t index;
  double latitude;
  double longitude;
};

// The longitude, by whole turns, within half a turn of `reference`: things either side of the
// antimeridian lie side by side.
double Unwrapped(double longitude, double reference) {
  // remainder() gives the shortest difference, -180 to 180: for -179.9 around 179.9 it turns
  // -359.8 into 0.2, and the result is 180.1.
  return reference + std::remainder(longitude - reference, 360.0);
}

// Where longitudes are unwrapped around: the walk's start, else the first thing to draw.
double ReferenceLongitude(const Report& report, const std::vector<Item>& items) {
  // The path is unfiltered here, so points off Earth are passed over. Items() calls this with at
  // least one item, which front() needs.
  for (const ReportPoint& point : report.path) {
    if (OnEarth(point.latitude, point.longitude)) return point.longitude;
  }
  return items.front().longitude;
}

struct Drawable {
  std::vector<Item> items;
  double referenceLongitude = 0;
};

// What the report holds to draw, each at a position on Earth; the rest cannot be drawn.
Drawable Items(const Report& report) {
  std::vector<Item> items;
  for (size_t i = 0; i < report.sites.size(); ++i) {
    const ReportSite& site = report.sites[i];
    if (!IsPlaceholder(site)) items.push_back({Item::kSite, i, site.latitude, site.longitude});
  }
  for (size_t i = 0; i < report.zones.size(); ++i) {
    S2CellId cell = ZoneCell(report.zones[i]);
    if (!cell.is_valid()) continue;
    // The centre alone decides which map a zone joins; Measure() later makes room for its corners.
    S2CellId::LatLon centre = cell.CenterLatLon();
    items.push_back({Item::kZone, i, centre.lat, centre.lon});
  }
  for (size_t i = 0; i < report.placements.size(); ++i) {
    const ReportPlacement& p = report.placements[i];
    items.push_back({Item::kPlacement, i, p.latitude, p.longitude});
  }
  for (size_t i = 0; i < report.path.size(); ++i) {
    items.push_back({Item::kPath, i, report.path[i].latitude, report.path[i].longitude});
  }
  for (size_t i = 0; i < report.fixes.size(); ++i) {
    items.push_back({Item::kFix, i, report.fixes[i].latitude, report.fixes[i].longitude});
  }
  // Must come before the mean latitude is taken in GroupItems(): one NaN would spread through it
  // to the east scale of the whole grid.
  std::erase_if(items, [](const Item& item) { return !OnEarth(item.latitude, item.longitude); });
  if (items.empty()) return {};
  const double reference = ReferenceLongitude(report, items);
  for (Item& item : items) item.longitude = Unwrapped(item.longitude, reference);
  return {std::move(items), reference};
}

// Disjoint sets of the numbers below `count`, kept as trees: a root is its own parent and stands
// for its set.
class Groups {
 public:
  explicit Groups(size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }
  // Each step points i at its grandparent and moves there, which shortens the chain for later
  // calls.
  size_t Find(size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void Join(size_t a, size_t b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<size_t> parent_;
};

// Which group each item belongs to: items in the same or neighbouring squares of kLinkMeters
// share one. Squares rather than pairwise distances keep this cheap on walks of many fixes.
std::vector<size_t> GroupItems(const std::vector<Item>& items) {
  double meanLatitude = 0;
  for (const Item& item : items) meanLatitude += item.latitude / items.size();
  // Squares per degree. A degree north is about 111195 m, so northScale is about 222.4; at a mean
  // latitude of 60 degrees eastScale is half that, as meridians draw together.
  double eastScale = kMetresPerDegree * std::cos(meanLatitude * M_PI / 180.0) / kLinkMeters;
  double northScale = kMetresPerDegree / kLinkMeters;

  using Square = std::pair<long long, long long>;
  std::map<Square, size_t> squares;
  std::vector<size_t> squareOf;
  for (const Item& item : items) {
    // floor() rather than a plain cast, which would put both -0.4 and 0.4 in square 0 and make the
    // squares at zero twice as wide.
    Square square{static_cast<long long>(std::floor(item.latitude * northScale)),
                  static_cast<long long>(std::floor(item.longitude * eastScale))};
    // A new square gets the count so far as its id, giving 0, 1, 2 and so on; for a known square
    // emplace() changes nothing and returns the old id.
    squareOf.push_back(squares.emplace(square, squares.size()).first->second);
  }
  Groups groups(squares.size());
  for (const auto& [square, id] : squares) {
    // Things less than a side apart may lie in adjoining squares, diagonal ones too. The middle of
    // the nine is the square itself, and joining it changes nothing.
    for (long long dNorth = -1; dNorth <= 1; ++dNorth) {
      for (long long dEast = -1; dEast <= 1; ++dEast) {
        auto neighbour = squares.find({square.first + dNorth, square.second + dEast});
        if (neighbour != squares.end()) groups.Join(id, neighbour->second);
      }
    }
  }
  std::vector<size_t> groupOf;
  // Looked up only after the last Join(), since a join can change a set's root.
  for (size_t square : squareOf) groupOf.push_back(groups.Find(square));
  return groupOf;
}

void Add(MapArea& area, const Item& item) {
  std::vector<size_t>* lists[] = {&area.sites, &area.zones, &area.placements, &area.pathPoints,
                                  &area.fixPoints};
  lists[item.kind]->push_back(item.index);
}

// `reference` as for Items().
void Measure(const Report& report, double reference, MapArea& area) {
  std::vector<std::pair<double, double>> points;
  for (size_t i : area.sites)
    points.emplace_back(report.sites[i].latitude, report.sites[i].longitude);
  for (size_t i : area.zones) {
    S2CellId cell = ZoneCell(report.zones[i]);
    for (int k = 0; k < 4; ++k) {
      S2CellId::LatLon vertex = cell.VertexLatLon(k);
      points.emplace_back(vertex.lat, vertex.lon);
    }
  }
  for (size_t i : area.placements) {
    points.emplace_back(report.placements[i].latitude, report.placements[i].longitude);
  }
  for (size_t i : area.pathPoints)
    points.emplace_back(report.path[i].latitude, report.path[i].longitude);
  for (size_t i : area.fixPoints)
    points.emplace_back(report.fixes[i].latitude, report.fixes[i].longitude);

  // The report's own longitudes are read again above, so they need unwrapping again: 179.9 and
  // -179.9 would otherwise centre on 0, half the world away, instead of 180.
  for (auto& point : points) point.second = Unwrapped(point.second, reference);
  // points[0] exists because an area is made only along with its first item.
  double south = points[0].first, north = south, west = points[0].second, east = west;
  for (const auto& [latitude, longitude] : points) {
    south = std::min(south, latitude);
    north = std::max(north, latitude);
    west = std::min(west, longitude);
    east = std::max(east, longitude);
  }
  area.centreLatitude = (south + north) / 2;
  area.centreLongitude = std::remainder((west + east) / 2, 360.0);
  LocalProjection projection(area.centreLatitude, area.centreLongitude);
  Planar first = projection.Forward(points[0].first, points[0].second);
  area.west = area.east = first.x;
  area.south = area.north = first.y;
  for (const auto& point : points) {
    Planar p = projection.Forward(point.first, point.second);
    area.west = std::min(area.west, p.x);
    area.east = std::max(area.east, p.x);
    area.south = std::min(area.south, p.y);
    area.north = std::max(area.north, p.y);
  }
}

}  // namespace

LocalProjection::LocalProjection(double latitude, double longitude)
    : latitude_(latitude),
      longitude_(longitude),
      metresPerDegreeEast_(kMetresPerDegree * std::cos(latitude * M_PI / 180.0)) {}

Planar LocalProjection::Forward(double latitude, double longitude) const {
  return {std::remainder(longitude - longitude_, 360.0) * metresPerDegreeEast_,
          (latitude - latitude_) * kMetresPerDegree};
}

bool IsPlaceholder(const ReportSite& site) {
  return site.latitude == 0 && site.longitude == 0;
}

S2CellId ZoneCell(const ReportZone& zone) {
  S2CellId cell = S2CellId::FromToken(zone.token);
  return cell.is_valid() ? cell : S2CellId();
}

std::vector<MapArea> LayOutMaps(const Report& report) {
  const auto [items, reference] = Items(report);
  if (items.empty()) return {};
  std::vector<size_t> groupOf = GroupItems(items);

  std::map<size_t, MapArea> byGroup;
  std::vector<size_t> order;  // groups in the order of their first item
  for (size_t i = 0; i < items.size(); ++i) {
    auto [area, fresh] = byGroup.try_emplace(groupOf[i]);
    if (fresh) order.push_back(groupOf[i]);
    Add(area->second, items[i]);
  }
  std::vector<MapArea> areas;
  for (size_t group : order) areas.push_back(std::move(byGroup[group]));
  // Compared from left to right: one point of the walk outweighs twenty placements. Equal maps
  // keep the order of their first items through the stable sort.
  auto weight = [](const MapArea& a) {
    return std::make_tuple(a.pathPoints.size() + a.fixPoints.size(), a.placements.size(),
                           a.sites.size() + a.zones.size());
  };
  std::stable_sort(areas.begin(), areas.end(),
                   [&](const MapArea& a, const MapArea& b) { return weight(a) > weight(b); });
  for (MapArea& area : areas) Measure(report, reference, area);
  return areas;
}

}  // namespace sitewalk
