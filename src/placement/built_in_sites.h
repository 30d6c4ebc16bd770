#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// A placeholder's size as drawn at the scale the controller gives the site's object: how tall it
// stands, at most how wide, and for a site drawn at its placement point how far its visible base is
// from that point.
struct PlaceholderFigures {
  double height = 0;              // metres
  std::optional<double> width{};  // metres; as wide as tall when not given
  double lift = 0;                // metres
};

// How a host draws a built-in site that has no model of its own: one of the host's shapes in a
// colour of its own, sized for each controller. The plane controller puts an object 2 to 8 m ahead,
// so its size there is what a phone's view holds whole from that distance. The coordinates
// controller lets the visitor walk up to the object itself, so there a sculpture on the ground
// stands on an open stand they can walk under.
struct BuiltInPlaceholder {
  std::string_view shape;
  uint32_t colour = 0;  // 0xRRGGBB
  PlaceholderFigures plane{};
  PlaceholderFigures coordinates{.height = 1.8};
};

// What a built-in site's object template has beyond the site table's record of the site.
struct BuiltInSite {
  std::string_view name;  // of a site of StaticLocations::kSites
  BuiltInPlaceholder placeholder;
  std::optional<BuiltInSound> sound{};
  bool anchoredTemplate = false;  // the template comes with its own anchor, which its clones keep
  SiteBase base = SiteBase::kGround;
};

// Every site of StaticLocations::kSites once, in the order the clean-up visits their objects
// (not the site table's order). A new built-in site is a record there, an entry here and a row
// in each controller's dispatch table.
inline constexpr std::array<BuiltInSite, StaticLocations::kSites.size()> kBuiltInSites = {{
    {.name = "testgo1", .placeholder = {"box", 0xe53935, {.height = 2.2}}},
    {.name = "testgo2", .placeholder = {"sphere", 0x1e88e5, {.height = 1.8}}},
    {.name = "AlberoMuscoloso", .placeholder = {"cone", 0x2e7d32, {.height = 3.2}}},
    {.name = "SerpentePietra",
     .placeholder = {"coil", 0x7cb342, {.height = 1.6, .width = 0.9}},
     .sound = BuiltInSound{RolloffMode::kLinear, 1.5f, 40.0f}},
    {.name = "Buddha", .placeholder = {"stack", 0xffc107, {.height = 2.0}}},
    {.name = "Chimera",
     .placeholder = {"dodecahedron", 0x8e24aa, {.height = 2.6}},
     .anchoredTemplate = true},
    {.name = "Chimera2", .placeholder = {"octahedron", 0xd81b60, {.height = 2.8}}},
    {.name = "Chimera3", .placeholder = {"icosahedron", 0x00acc1, {.height = 2.6}}},
    // Drawn with its origin at the placement point: the plane controller puts it 2 m ahead and
    // 3.5 m up, where the ground is out of view, so its flame burns at eye height in front of the
    // visitor; at its coordinates it burns 2 m up, over their head.
    {.name = "SpiritoFuoco",
     .placeholder =
         {"flame", 0xff3d00, {.height = 1.3, .width = 0.45, .lift = -2.6}, {.height = 1.4}},
     .sound = BuiltInSound{RolloffMode::kCustom, 0.5f, 25.0f},
     .base = SiteBase::kPoint},
    {.name = "Medusa",
     .placeholder = {"torusKnot", 0x00897b, {.height = 2.0, .width = 1.8}},
     .sound = BuiltInSound{RolloffMode::kLinear, 2.0f, 30.0f}},
    {.name = "ScagliaPietra",
     .placeholder = {"tetrahedron", 0x6d4c41, {.height = 1.9, .width = 0.9}}},
    {.name = "ScagliaPietra2", .placeholder = {"capsule", 0xc0ca33, {.height = 3.0}}},
    {.name = "PietreForate", .placeholder = {"torus", 0x546e7a, {.height = 3.2}}},
    {.name = "Arciere",
     .placeholder = {"cylinder", 0xfb8c00, {.height = 2.8}},
     .sound = BuiltInSound{RolloffMode::kLogarithmic, 1.0f, 50.0f}},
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
