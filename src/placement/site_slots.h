#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "geofence/static_locations.h"
#include "placement/placement_state.h"

namespace sitewalk {

// The sites that have an object slot, in the slots' declaration order.
enum class Site {
  kTestgo1,
  kTestgo2,
  kAlberoMuscoloso,
  kArciere,
  kChimera,
  kChimera2,
  kChimera3,
  kScagliaPietra,
  kScagliaPietra2,
  kPietreForate,
  kMedusa,
  kSpiritoFuoco,
  kSerpentePietra,
  kBuddha,
};

// A site's slot in a controller class's state and its template field in a controller.
struct SiteSlot {
  Site id;
  std::string_view site;  // the site's name in the site table, which its object template carries
  ObjectRef PlacementState::*slot;
  ObjectRef ObjectTemplates::*objectTemplate;
};

// Indexed by Site.
inline constexpr std::array<SiteSlot, StaticLocations::kSites.size()> kSiteSlots = {{
    {Site::kTestgo1, "testgo1", &PlacementState::TestGameObject1, &ObjectTemplates::testObj1},
    {Site::kTestgo2, "testgo2", &PlacementState::TestGameObject2, &ObjectTemplates::testObj2},
    {Site::kAlberoMuscoloso, "AlberoMuscoloso", &PlacementState::AlberoMuscoloso,
     &ObjectTemplates::alberoMuscolosoObj},
    {Site::kArciere, "Arciere", &PlacementState::Arciere, &ObjectTemplates::arciereObj},
    {Site::kChimera, "Chimera", &PlacementState::Chimera, &ObjectTemplates::chimeraObj},
    {Site::kChimera2, "Chimera2", &PlacementState::Chimera2, &ObjectTemplates::chimera2Obj},
    {Site::kChimera3, "Chimera3", &PlacementState::Chimera3, &ObjectTemplates::chimera3Obj},
    {Site::kScagliaPietra, "ScagliaPietra", &PlacementState::ScagliaPietra,
     &ObjectTemplates::scagliaPietraObj},
    {Site::kScagliaPietra2, "ScagliaPietra2", &PlacementState::ScagliaPietra2,
     &ObjectTemplates::scagliaPietra2Obj},
    {Site::kPietreForate, "PietreForate", &PlacementState::PietreForate,
     &ObjectTemplates::pietreForateObj},
    {Site::kMedusa, "Medusa", &PlacementState::Medusa, &ObjectTemplates::medusaObj},
    {Site::kSpiritoFuoco, "SpiritoFuoco", &PlacementState::SpiritoFuoco,
     &ObjectTemplates::spiritoFuocoObj},
    {Site::kSerpentePietra, "SerpentePietra", &PlacementState::SerpentePietra,
     &ObjectTemplates::serpentePietraObj},
    {Site::kBuddha, "Buddha", &PlacementState::Buddha, &ObjectTemplates::buddhaObj},
}};

constexpr const SiteSlot& SlotOf(Site site) {
  return kSiteSlots[static_cast<size_t>(site)];
}

// The site table's record of `site`.
constexpr const SiteRecord& RecordOf(Site site) {
  return SiteRecordNamed(SlotOf(site).site);
}

// The order in which the clean-up visits the slots (not their declaration order).
inline constexpr std::array<Site, kSiteSlots.size()> kVisitingOrder = {
    Site::kTestgo1,      Site::kTestgo2, Site::kAlberoMuscoloso, Site::kSerpentePietra,
    Site::kBuddha,       Site::kChimera, Site::kChimera2,        Site::kChimera3,
    Site::kSpiritoFuoco, Site::kMedusa,  Site::kScagliaPietra,   Site::kScagliaPietra2,
    Site::kPietreForate, Site::kArciere,
};

namespace internal {

// Each slot at the index of its Site, named after a site of the table (RecordOf does not compile
// otherwise) and after no other slot's site; with as many slots as sites, every site has one.
constexpr bool SlotsMatchTheSiteTable() {
  for (size_t i = 0; i < kSiteSlots.size(); ++i) {
    if (kSiteSlots[i].id != static_cast<Site>(i)) return false;
    for (size_t j = 0; j < i; ++j) {
      if (&RecordOf(kSiteSlots[j].id) == &RecordOf(kSiteSlots[i].id)) return false;
    }
  }
  return true;
}

constexpr bool VisitsEverySlotOnce() {
  std::array<int, kSiteSlots.size()> visits{};
  for (Site site : kVisitingOrder) ++visits[static_cast<size_t>(site)];
  for (int count : visits) {
    if (count != 1) return false;
  }
  return true;
}

}  // namespace internal

static_assert(internal::SlotsMatchTheSiteTable());
static_assert(internal::VisitsEverySlotOnce());

}  // namespace sitewalk
