#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/maps_service.h"
#include "engine/scene_object.h"
#include "placement/built_in_sites.h"
#include "placement/site_table.h"

namespace sitewalk {

// Both placement controllers write under this tag.
inline constexpr std::string_view kPlacementTag = "ARobjPlacement";

// What a placement controller class keeps across scenes, once per class. The slots hold
// liveness-checked references: a destroyed clone, including one that went with its scene, reads as
// empty, and no slot is ever emptied while its object lives.
struct PlacementState {
  // The built-in table's slots, in its order; the 14 named slots of PlacementStatics are these.
  std::array<ObjectRef, kBuiltInSites.size()> builtInObjects;
  // With another table: one slot per site of it, in its order.
  std::vector<ObjectRef> siteObjects;
  // The maps service of the component that started last.
  Ref<MapsService> MyMapsService;
  // The last geofence answer: a zone token or NO_ZONE; empty before the first check.
  std::string geoFenceCell;
  LoggerRef mLogger = EngineLogger();

  // The slots of `table`'s sites, indexed as its sites are; sized for it.
  std::span<ObjectRef> ObjectsOf(const SiteTable& table);
};

// The object templates of a controller, one per site of its table, in its order; cloned on
// placement.
struct ObjectTemplates {
  std::vector<ObjectRef> siteObjs;
};

// Destroys the live object of every slot of `state` other than `goToSave` (which may be empty),
// visiting the built-in table's slots in its order, then those of another table in its order, and
// logging one line per object destroyed. A slot whose object has gone is emptied; the others keep
// their references.
void DestroySiteObjectsExcept(PlacementState& state, const ObjectRef& goToSave);

// The class-wide names of one controller class's state: `Controller::Arciere`,
// `Controller::geoFenceCell`, `Controller::DestroyAllObj()`. Each class that derives from it gets
// storage of its own.
template <typename Controller>
class PlacementStatics {
 public:
  // Destroys every live site object of this class.
  static void DestroyAllObj() { DestroySiteObjectsExcept(state, nullptr); }

  static inline PlacementState state;

  // The slot of the built-in site `name`.
  static constexpr ObjectRef& BuiltInSlot(std::string_view name) {
    return state.builtInObjects[BuiltInSiteIndex(name)];
  }

  static inline ObjectRef& TestGameObject1 = BuiltInSlot("testgo1");
  static inline ObjectRef& TestGameObject2 = BuiltInSlot("testgo2");
  static inline ObjectRef& AlberoMuscoloso = BuiltInSlot("AlberoMuscoloso");
  static inline ObjectRef& Arciere = BuiltInSlot("Arciere");
  static inline ObjectRef& Chimera = BuiltInSlot("Chimera");
  static inline ObjectRef& Chimera2 = BuiltInSlot("Chimera2");
  static inline ObjectRef& Chimera3 = BuiltInSlot("Chimera3");
  static inline ObjectRef& ScagliaPietra = BuiltInSlot("ScagliaPietra");
  static inline ObjectRef& ScagliaPietra2 = BuiltInSlot("ScagliaPietra2");
  static inline ObjectRef& PietreForate = BuiltInSlot("PietreForate");
  static inline ObjectRef& Medusa = BuiltInSlot("Medusa");
  static inline ObjectRef& SpiritoFuoco = BuiltInSlot("SpiritoFuoco");
  static inline ObjectRef& SerpentePietra = BuiltInSlot("SerpentePietra");
  static inline ObjectRef& Buddha = BuiltInSlot("Buddha");
  static inline Ref<MapsService>& MyMapsService = state.MyMapsService;
  static inline std::string& geoFenceCell = state.geoFenceCell;
  static inline LoggerRef& mLogger = state.mLogger;
};

}  // namespace sitewalk
