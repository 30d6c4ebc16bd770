/*
 * Builds a report from the sites and the walked path, lays it out, and renders the first resulting
 * area to SVG once, in the constructor. PixelAt later projects positions with that same area and
 * frame, which keeps moving markers aligned with the drawing.
 */
#include "preview/preview_map.h"

#include <vector>

#include "placement/built_in_sites.h"
#include "placement/site_table.h"

namespace sitewalk {
namespace {

Report WalkReport(const WalkPoints& path) {
  Report report;
  const std::shared_ptr<const SiteTable>& table = SiteTableInUse();
  // With no table in use, the built-in sites are drawn instead.
  const std::vector<SiteEntry> sites = table ? table->sites() : BuiltInSites();
  for (const SiteEntry& site : sites) {
    report.sites.push_back({site.name, site.lat, site.lon});
    // A map of the walk, not a zone check (`sitewalk zones` is one): no site is marked outside.
    for (const std::string& zone : site.zones) report.zones.push_back({site.name, zone, true});
  }
  for (const WalkPoint& point : path) {
    report.path.push_back({point.time, point.latitude, point.longitude});
  }
  return report;
}

}  // namespace

PreviewMap::PreviewMap(const WalkPoints& path, double maxWidth, double maxHeight)
    : report_(WalkReport(path)), frame_{maxWidth, maxHeight, false} {
  std::vector<MapArea> areas = LayOutMaps(report_);
  // With nothing to lay out, the SVG stays empty and area_ keeps its default value.
  if (areas.empty()) return;
  area_ = std::move(areas.front());
  svg_ = RenderMap(report_, area_, frame_);
}

std::pair<double, double> PreviewMap::PixelAt(GeoPoint at) const {
  return MapPixelAt(area_, frame_, at.latitude, at.longitude);
}

}  // namespace sitewalk
