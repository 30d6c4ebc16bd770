/*
 * Destroys a controller class's live site objects but one: first the named slots in
 * kVisitingOrder, then those in siteObjects.
 */
#include "placement/site_slots.h"

#include <string>

#include "platform/engine.h"

namespace sitewalk {

namespace {

void DestroyUnlessSaved(PlacementState& state, const ObjectRef& object, const ObjectRef& goToSave) {
  SceneObject* live = object.get();
  // An empty goToSave equals no live object, so then every one goes.
  if (live == nullptr || object == goToSave) return;
  live->engine().Destroy(*live);
  state.mLogger->Log(kPlacementTag, "obj " + live->ToString() + " destroyed");
}

}  // namespace

void DestroySiteObjectsExcept(PlacementState& state, const ObjectRef& goToSave) {
  for (Site site : kVisitingOrder) DestroyUnlessSaved(state, state.*SlotOf(site).slot, goToSave);
  for (const ObjectRef& object : state.siteObjects) DestroyUnlessSaved(state, object, goToSave);
}

}  // namespace sitewalk
