/*
 * Builds site tables, finds the zone and site of a position, and holds the table in use for the
 * process. From fills a map from zone token to site index and adds each valid cell to boxes_;
 * ZoneAt asks the boxes first and the map second. Tables are handed out as const, so the two stay
 * in step.
 */
#include "placement/site_table.h"

#include <utility>

#include "geofence/s2_geofence.h"
#include "geofence/static_locations.h"
#include "geofence/zone_level.h"
#include "placement/built_in_sites.h"

namespace sitewalk {
namespace {

std::shared_ptr<const SiteTable>& TableInUse() {
  static std::shared_ptr<const SiteTable> table;
  return table;
}

std::vector<DeclaredSite> DeclaredAsHeld(const std::vector<SiteEntry>& sites) {
  std::vector<DeclaredSite> declared;
  for (const SiteEntry& site : sites)
    declared.push_back({site.name, site.lat, site.lon, "", site.zones});
  return declared;
}

}  // namespace

Result<std::shared_ptr<const SiteTable>> SiteTable::From(std::vector<SiteEntry> sites,
                                                         std::vector<DeclaredSite> declared) {
  std::shared_ptr<SiteTable> table(new SiteTable(std::move(sites)));
  table->declared_ = declared.empty() ? DeclaredAsHeld(table->sites_) : std::move(declared);
  for (size_t i = 0; i < table->sites_.size(); ++i) {
    for (const std::string& zone : table->sites_[i].zones) {
      // emplace keeps the earlier claim, so found->second is the first claimant's index. A site
      // that lists one zone twice is refused too.
      const auto [found, added] = table->zoneSites_.emplace(zone, i);
      if (!added) {
        return Status::Error("zone " + zone + " is claimed by both " +
                             table->sites_[found->second].name + " and " + table->sites_[i].name);
      }
      const S2CellId cell = S2CellId::FromToken(zone);
      if (cell.is_valid()) table->boxes_.Add(cell);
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
  if (boxes_.MayContain(lat, lon)) {
    // A yes from MayContain is not enough: the token has to belong to a site.
    std::string token = S2Geofence::CellIdFromCoord(lat, lon, kZoneLevel);
    if (SiteOfZone(token)) return token;
  }
  return std::string(StaticLocations::NO_ZONE);
}

void UseSiteTable(std::shared_ptr<const SiteTable> table) {
  // A null table brings the built-in one back. SiteTableInUse can return a reference to this very
  // slot, so a caller that must keep its table copies the pointer.
  TableInUse() = std::move(table);
}

const std::shared_ptr<const SiteTable>& SiteTableInUse() {
  const std::shared_ptr<const SiteTable>& table = TableInUse();
  return table ? table : BuiltInSiteTable();
}

}  // namespace sitewalk
