#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "geofence/static_locations.h"

namespace sitewalk {

// How a dispatch row places its clone. Each controller reads the figures of its kind: the
// plane-anchored one puts the clone `meters` ahead of the camera and `height` along the camera's
// up; the coordinate-anchored one at `latitude`/`longitude`, `height` above the projected point.
struct Placement {
  bool turned = false;  // the variant that adds a half turn about the vertical
  int meters = 0;
  float latitude = 0;   // degrees
  float longitude = 0;  // degrees
  float height = 0;     // metres

  constexpr bool operator==(const Placement&) const = default;
};

// What a check does in a recognised zone: place the site's object if its slot is empty, then
// enlarge it by `scaleIncrement` on each axis.
struct DispatchRow {
  std::string_view site;  // the name of a site of StaticLocations::kSites
  std::string_view cell;  // one of the site's zones
  Placement placement;
  std::optional<float> scaleIncrement;

  // The same row, placing `meters` ahead or `height` up instead of the site table's figure.
  constexpr DispatchRow WithMeters(int value) const {
    DispatchRow row = *this;
    row.placement.meters = value;
    return row;
  }
  constexpr DispatchRow WithHeight(float value) const {
    DispatchRow row = *this;
    row.placement.height = value;
    return row;
  }
};

inline constexpr std::optional<float> kNotEnlarged;

// The plain placement operation, or the one that turns the clone half a turn more.
enum class PlacementVariant { kPlain, kTurning };

// The row for `zone` of `site`, placing with the site table's figures: its Dist and Alt in front
// of the camera, its Lat and Lon raised by Alt at coordinates. In a constant expression a zone the
// site does not have does not compile.
constexpr DispatchRow SiteRow(std::string_view site, SiteZone zone, PlacementVariant variant,
                              std::optional<float> scaleIncrement) {
  const SiteRecord& record = SiteRecordNamed(site);
  if (record.zone(zone).empty()) throw "the site has no such zone";
  return {.site = site,
          .cell = record.zone(zone),
          .placement = {.turned = variant == PlacementVariant::kTurning,
                        .meters = record.dist,
                        .latitude = record.lat,
                        .longitude = record.lon,
                        .height = record.alt},
          .scaleIncrement = scaleIncrement};
}

// True when each row's zone is one of its site's zones.
constexpr bool RowsKeepToTheirSites(std::span<const DispatchRow> table) {
  for (const DispatchRow& row : table) {
    const SiteRecord& record = SiteRecordNamed(row.site);
    if (row.cell != record.zone(SiteZone::kFirst) && row.cell != record.zone(SiteZone::kSecond)) {
      return false;
    }
  }
  return true;
}

// True when every zone of fixedPos2mt has exactly one row in `table` and no row has another zone.
constexpr bool OneRowPerZone(std::span<const DispatchRow> table) {
  for (std::string_view zone : StaticLocations::fixedPos2mt) {
    int rows = 0;
    for (const DispatchRow& row : table) rows += row.cell == zone;
    if (rows != 1) return false;
  }
  return table.size() == StaticLocations::fixedPos2mt.size();
}

}  // namespace sitewalk
