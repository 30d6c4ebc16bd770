/*
 * Turns the compile-time site records and both controllers' dispatch rows into run-time site
 * entries, and builds the shared table from them. Each entry joins a record, looked up by name,
 * with the figures of its rows and the extras in kBuiltInSites. The declared sites are copied
 * separately from the records, with their zones unfiltered.
 */
#include "placement/built_in_sites.h"

#include <span>
#include <stdexcept>
#include <string>

#include "geofence/s2_cell_id.h"
#include "placement/ar_obj_placement.h"
#include "placement/ar_obj_placement_gps.h"

namespace sitewalk {
namespace {

// The figures of the rows of `site`, which must agree across the site's zones.
SitePlacement FiguresOf(std::string_view site, std::span<const DispatchRow> rows) {
  // Stays empty until the first matching row, so that row is not compared with defaults.
  // PietreForate has two rows, both plain and enlarged by 10, so they agree; a site without rows
  // gets the default figures.
  std::optional<SitePlacement> figures;
  for (const DispatchRow& row : rows) {
    if (row.site != site) continue;
    const SitePlacement these{row.placement, row.scaleIncrement};
    if (figures && *figures != these) {
      throw std::logic_error("a site's zones place differently");
    }
    figures = these;
  }
  return figures.value_or(SitePlacement{});
}

bool IsCellToken(std::string_view token) {
  // The round trip accepts only the canonical spelling: a token with trailing zeros can name a
  // valid cell, but it is written back without them and so does not match.
  const S2CellId cell = S2CellId::FromToken(token);
  return cell.is_valid() && cell.ToToken() == token;
}

std::vector<DeclaredSite> DeclaredBuiltInSites() {
  std::vector<DeclaredSite> declared;
  for (const SiteRecord& record : StaticLocations::kSites) {
    DeclaredSite site{std::string(record.name),
                      record.lat,
                      record.lon,
                      std::string(record.cell18),
                      {std::string(record.cell17)}};
    // Most records leave the second zone empty, and an empty string must not become a zone of the
    // site.
    if (!record.cell17Second.empty()) site.zones.emplace_back(record.cell17Second);
    declared.push_back(std::move(site));
  }
  return declared;
}

}  // namespace

std::vector<SiteEntry> BuiltInSites() {
  std::vector<SiteEntry> sites;
  for (const BuiltInSite& site : kBuiltInSites) {
    const SiteRecord& record = SiteRecordNamed(site.name);
    SiteEntry entry;
    entry.name = record.name;
    entry.lat = record.lat;
    entry.lon = record.lon;
    // A zone that is no cell's token ("___") is one no position is ever in, as no zone at all.
    for (SiteZone zone : {SiteZone::kFirst, SiteZone::kSecond}) {
      if (IsCellToken(record.zone(zone))) entry.zones.emplace_back(record.zone(zone));
    }
    // Each controller reads only the figures of its kind; the others stay at their defaults.
    entry.plane = FiguresOf(site.name, ARobjPlacement::DispatchRows());
    // SiteRow fills in distance and coordinates alike, so the figures that the other kind of
    // controller uses are cleared here. The height stays in both, as each controller applies it in
    // its own way.
    entry.plane.placement.latitude = entry.plane.placement.longitude = 0;
    entry.coordinates = FiguresOf(site.name, ARobjPlacementGPS::DispatchRows());
    entry.coordinates.placement.meters = 0;
    entry.model = entry.name + ".glb";
    entry.base = site.base;
    if (site.sound) {
      entry.sound = SiteSound{entry.name + ".ogg", site.sound->rolloffMode, site.sound->minDistance,
                              site.sound->maxDistance};
    }
    entry.anchoredTemplate = site.anchoredTemplate;
    sites.push_back(std::move(entry));
  }
  return sites;
}

const std::shared_ptr<const SiteTable>& BuiltInSiteTable() {
  // The static is initialised on the first call, with later and concurrent callers getting the
  // same table, so the returned reference stays valid until the program ends.
  static const std::shared_ptr<const SiteTable> table =
      SiteTable::From(BuiltInSites(), DeclaredBuiltInSites()).value();
  return table;
}

}  // namespace sitewalk
