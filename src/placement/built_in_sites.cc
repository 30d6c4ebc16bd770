#include "placement/built_in_sites.h"

#include <span>
#include <stdexcept>
#include <string>

#include "geofence/s2_cell_id.h"
#include "placement/ar_obj_placement.h"
#include "placement/ar_obj_placement_gps.h"
#include "placement/site_slots.h"
#include "placement/site_templates.h"

namespace sitewalk {
namespace {

// The figures of the rows of `site`, which must agree across the site's zones.
SitePlacement FiguresOf(Site site, std::span<const DispatchRow> rows) {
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

}  // namespace

std::vector<SiteEntry> BuiltInSites() {
  const ARobjPlacement plane;
  const ARobjPlacementGPS coordinates;
  std::vector<SiteEntry> sites;
  for (Site site : kVisitingOrder) {
    const SiteRecord& record = RecordOf(site);
    SiteEntry entry;
    entry.name = record.name;
    entry.lat = record.lat;
    entry.lon = record.lon;
    // A zone that is no cell's token ("___") is one no position is ever in, as no zone at all.
    for (SiteZone zone : {SiteZone::kFirst, SiteZone::kSecond}) {
      const S2CellId cell = S2CellId::FromToken(record.zone(zone));
      if (cell.is_valid() && cell.ToToken() == record.zone(zone)) {
        entry.zones.emplace_back(record.zone(zone));
      }
    }
    // Each controller reads only the figures of its kind; the others stay at their defaults.
    entry.plane = FiguresOf(site, plane.dispatchTable());
    entry.plane.placement.latitude = entry.plane.placement.longitude = 0;
    entry.coordinates = FiguresOf(site, coordinates.dispatchTable());
    entry.coordinates.placement.meters = 0;
    entry.model = entry.name + ".glb";
    for (Site atThePoint : kTemplatesAtThePoint) {
      if (atThePoint == site) entry.base = SiteBase::kPoint;
    }
    for (const TemplateSound& sound : kTemplateSounds) {
      if (sound.site != site) continue;
      entry.sound =
          SiteSound{entry.name + ".ogg", sound.rolloffMode, sound.minDistance, sound.maxDistance};
    }
    entry.anchoredTemplate = site == kAnchoredTemplate;
    sites.push_back(std::move(entry));
  }
  return sites;
}

}  // namespace sitewalk
