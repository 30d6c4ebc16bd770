#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/sound_source.h"
#include "geofence/static_locations.h"
#include "placement/site_table.h"

namespace sitewalk {

// The sound a built-in site's object template carries.
struct BuiltInSound {
  RolloffMode rolloffMode;
  float minDistance;  // metres
  float maxDistance;  // metres
};

// What a built-in site's object template has beyond the site table's record of the site.
struct BuiltInSite {
  std::string_view name;  // of a site of StaticLocations::kSites
  std::optional<BuiltInSound> sound{};
  bool anchoredTemplate = false;  // the template comes with its own anchor, which its clones keep
  SiteBase base = SiteBase::kGround;
};

// Every site of StaticLocations::kSites once, in the order the clean-up visits their objects
// (not the site table's order). A new built-in site is a record there, an entry here and a row
// in each controller's dispatch table.
inline constexpr std::array<BuiltInSite, StaticLocations::kSites.size()> kBuiltInSites = {{
    {"testgo1"},
    {"testgo2"},
    {"AlberoMuscoloso"},
    {"SerpentePietra", BuiltInSound{RolloffMode::kLinear, 1.5f, 40.0f}},
    {"Buddha"},
    {"Chimera", std::nullopt, /*anchoredTemplate=*/true},
    {"Chimera2"},
    {"Chimera3"},
    // Drawn with its origin at the placement point: the plane controller puts it 2 m ahead, where
    // the ground is out of view.
    {"SpiritoFuoco", BuiltInSound{RolloffMode::kCustom, 0.5f, 25.0f}, false, SiteBase::kPoint},
    {"Medusa", BuiltInSound{RolloffMode::kLinear, 2.0f, 30.0f}},
    {"ScagliaPietra"},
    {"ScagliaPietra2"},
    {"PietreForate"},
    {"Arciere", BuiltInSound{RolloffMode::kLogarithmic, 1.0f, 50.0f}},
}};

// The index of site `name` in kBuiltInSites, and so in the built-in table; in a constant
// expression a name that is no built-in site does not compile.
constexpr size_t BuiltInSiteIndex(std::string_view name) {
  for (size_t i = 0; i < kBuiltInSites.size(); ++i) {
    if (kBuiltInSites[i].name == name) return i;
  }
  throw "no built-in site of that name";
}

// The built-in sites with both controllers' dispatch rows as run-time sites, in kBuiltInSites'
// order. Model and sound file names are the page's defaults for each site's name; Buddha, whose
// zone is no cell, has none.
std::vector<SiteEntry> BuiltInSites();

// The table of BuiltInSites(), made once; its declared sites are StaticLocations::kSites as the
// header declares them.
const std::shared_ptr<const SiteTable>& BuiltInSiteTable();

namespace internal {

// Each site of the table once, and nothing else (SiteRecordNamed does not compile otherwise).
constexpr bool BuiltInSitesAreTheTable() {
  for (size_t i = 0; i < kBuiltInSites.size(); ++i) {
    const SiteRecord& record = SiteRecordNamed(kBuiltInSites[i].name);
    for (size_t j = 0; j < i; ++j) {
      if (&SiteRecordNamed(kBuiltInSites[j].name) == &record) return false;
    }
  }
  return true;
}

}  // namespace internal

static_assert(internal::BuiltInSitesAreTheTable());

}  // namespace sitewalk
