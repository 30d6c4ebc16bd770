#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/maps_service.h"
#include "platform/scene_object.h"

namespace sitewalk {

// Both placement controllers write under this tag.
inline constexpr std::string_view kPlacementTag = "ARobjPlacement";

// What a placement controller class keeps across scenes, once per class. The slots hold
// liveness-checked references: a destroyed clone, including one that went with its scene, reads as
// empty, and no slot is ever reset by hand.
struct PlacementState {
  ObjectRef TestGameObject1;
  ObjectRef TestGameObject2;
  ObjectRef AlberoMuscoloso;
  ObjectRef Arciere;
  ObjectRef Chimera;
  ObjectRef Chimera2;
  ObjectRef Chimera3;
  ObjectRef ScagliaPietra;
  ObjectRef ScagliaPietra2;
  ObjectRef PietreForate;
  ObjectRef Medusa;
  ObjectRef SpiritoFuoco;
  ObjectRef SerpentePietra;
  ObjectRef Buddha;
  // With a site table given at run time: one slot per site of it, in its order.
  std::vector<ObjectRef> siteObjects;
  // The maps service of the component that started last.
  Ref<MapsService> MyMapsService;
  // The last geofence answer: a zone token or NO_ZONE; empty before the first check.
  std::string geoFenceCell;
  LoggerRef mLogger = EngineLogger();
};

// The editor-set object templates of a controller, one per site; cloned on placement.
struct ObjectTemplates {
  ObjectRef testObj1;
  ObjectRef testObj2;
  ObjectRef alberoMuscolosoObj;
  ObjectRef arciereObj;
  ObjectRef chimeraObj;
  ObjectRef chimera2Obj;
  ObjectRef chimera3Obj;
  ObjectRef scagliaPietraObj;
  ObjectRef scagliaPietra2Obj;
  ObjectRef pietreForateObj;
  ObjectRef medusaObj;
  ObjectRef spiritoFuocoObj;
  ObjectRef serpentePietraObj;
  ObjectRef buddhaObj;
  // With a site table given at run time: one template per site of it, in its order.
  std::vector<ObjectRef> siteObjs;
};

// Destroys the live object of every slot of `state` other than `goToSave` (which may be empty),
// visiting the slots in their fixed clean-up order, then those of a run-time site table in its
// order, and logging one line per object destroyed.
// The slots keep their references.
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

  static inline ObjectRef& TestGameObject1 = state.TestGameObject1;
  static inline ObjectRef& TestGameObject2 = state.TestGameObject2;
  static inline ObjectRef& AlberoMuscoloso = state.AlberoMuscoloso;
  static inline ObjectRef& Arciere = state.Arciere;
  static inline ObjectRef& Chimera = state.Chimera;
  static inline ObjectRef& Chimera2 = state.Chimera2;
  static inline ObjectRef& Chimera3 = state.Chimera3;
  static inline ObjectRef& ScagliaPietra = state.ScagliaPietra;
  static inline ObjectRef& ScagliaPietra2 = state.ScagliaPietra2;
  static inline ObjectRef& PietreForate = state.PietreForate;
  static inline ObjectRef& Medusa = state.Medusa;
  static inline ObjectRef& SpiritoFuoco = state.SpiritoFuoco;
  static inline ObjectRef& SerpentePietra = state.SerpentePietra;
  static inline ObjectRef& Buddha = state.Buddha;
  static inline Ref<MapsService>& MyMapsService = state.MyMapsService;
  static inline std::string& geoFenceCell = state.geoFenceCell;
  static inline LoggerRef& mLogger = state.mLogger;
};

}  // namespace sitewalk
