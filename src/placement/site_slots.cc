#include "placement/site_slots.h"

#include <string>

#include "platform/engine.h"

namespace sitewalk {

void DestroySiteObjectsExcept(PlacementState& state, const ObjectRef& goToSave) {
  for (Site site : kVisitingOrder) {
    const ObjectRef& object = state.*SlotOf(site).slot;
    SceneObject* live = object.get();
    if (live == nullptr || object == goToSave) continue;
    live->engine().Destroy(*live);
    state.mLogger->Log(kPlacementTag, "obj " + live->ToString() + " destroyed");
  }
}

}  // namespace sitewalk
