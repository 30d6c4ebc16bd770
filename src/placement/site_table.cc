#include "placement/site_table.h"

#include <utility>

#include "geofence/s2_geofence.h"
#include "geofence/static_locations.h"
#include "geofence/zone_level.h"

namespace sitewalk {
namespace {

std::shared_ptr<const SiteTable>& TableInUse() {
  static std::shared_ptr<const SiteTable> table;
  return table;
}

}  // namespace

Result<std::shared_ptr<const SiteTable>> SiteTable::From(std::vector<SiteEntry> sites) {
  std::shared_ptr<SiteTable> table(new SiteTable(std::move(sites)));
  for (size_t i = 0; i < table->sites_.size(); ++i) {
    for (const std::string& zone : table->sites_[i].zones) {
      const auto [found, added] = table->zoneSites_.emplace(zone, i);
      if (added) continue;
      return Status::Error("zone " + zone + " is claimed by both " +
                           table->sites_[found->second].name + " and " + table->sites_[i].name);
    }
  }
  return std::shared_ptr<const SiteTable>(std::move(table));
}

std::optional<size_t> SiteTable::SiteOfZone(std::string_view token) const {
  const auto found = zoneSites_.find(std::string(token));
  if (found == zoneSites_.end()) return std::nullopt;
  return found->second;
}

std::string SiteTable::ZoneAt(double lat, double lon) const {
  std::string token = S2Geofence::CellIdFromCoord(lat, lon, kZoneLevel);
  if (SiteOfZone(token)) return token;
  return std::string(StaticLocations::NO_ZONE);
}

void UseSiteTable(std::shared_ptr<const SiteTable> table) {
  TableInUse() = std::move(table);
}

const std::shared_ptr<const SiteTable>& SiteTableInUse() {
  return TableInUse();
}

}  // namespace sitewalk
