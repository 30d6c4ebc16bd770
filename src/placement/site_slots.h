#pragma once

#include <array>
#include <cstddef>
#include <string_view>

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
  std::string_view site;  // the site's name, which its object template also carries
  ObjectRef PlacementState::*slot;
  ObjectRef ObjectTemplates::*objectTemplate;
};

// Indexed by Site.
inline constexpr std::array<SiteSlot, 14> kSiteSlots = {{
    {"testgo1", &PlacementState::TestGameObject1, &ObjectTemplates::testObj1},
    {"testgo2", &PlacementState::TestGameObject2, &ObjectTemplates::testObj2},
    {"AlberoMuscoloso", &PlacementState::AlberoMuscoloso, &ObjectTemplates::alberoMuscolosoObj},
    {"Arciere", &PlacementState::Arciere, &ObjectTemplates::arciereObj},
    {"Chimera", &PlacementState::Chimera, &ObjectTemplates::chimeraObj},
    {"Chimera2", &PlacementState::Chimera2, &ObjectTemplates::chimera2Obj},
    {"Chimera3", &PlacementState::Chimera3, &ObjectTemplates::chimera3Obj},
    {"ScagliaPietra", &PlacementState::ScagliaPietra, &ObjectTemplates::scagliaPietraObj},
    {"ScagliaPietra2", &PlacementState::ScagliaPietra2, &ObjectTemplates::scagliaPietra2Obj},
    {"PietreForate", &PlacementState::PietreForate, &ObjectTemplates::pietreForateObj},
    {"Medusa", &PlacementState::Medusa, &ObjectTemplates::medusaObj},
    {"SpiritoFuoco", &PlacementState::SpiritoFuoco, &ObjectTemplates::spiritoFuocoObj},
    {"SerpentePietra", &PlacementState::SerpentePietra, &ObjectTemplates::serpentePietraObj},
    {"Buddha", &PlacementState::Buddha, &ObjectTemplates::buddhaObj},
}};

constexpr const SiteSlot& SlotOf(Site site) {
  return kSiteSlots[static_cast<size_t>(site)];
}

// The order in which the clean-up visits the slots (not their declaration order).
inline constexpr std::array<Site, 14> kVisitingOrder = {
    Site::kTestgo1,      Site::kTestgo2, Site::kAlberoMuscoloso, Site::kSerpentePietra,
    Site::kBuddha,       Site::kChimera, Site::kChimera2,        Site::kChimera3,
    Site::kSpiritoFuoco, Site::kMedusa,  Site::kScagliaPietra,   Site::kScagliaPietra2,
    Site::kPietreForate, Site::kArciere,
};

}  // namespace sitewalk
