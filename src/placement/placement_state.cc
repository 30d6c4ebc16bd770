#include "placement/placement_state.h"

#include "platform/engine.h"

namespace sitewalk {
namespace {

void DestroyUnlessSaved(PlacementState& state, const ObjectRef& object, const ObjectRef& goToSave) {
  SceneObject* live = object.get();
  if (live == nullptr || object == goToSave) return;
  live->engine().Destroy(*live);
  state.mLogger->Log(kPlacementTag, "obj " + live->ToString() + " destroyed");
}

}  // namespace

std::span<ObjectRef> PlacementState::ObjectsOf(const SiteTable& table) {
  // The built-in table's slots are the named ones; the others are class-wide and may have been
  // sized for an earlier table.
  if (&table == BuiltInSiteTable().get()) return builtInObjects;
  if (siteObjects.size() < table.sites().size()) siteObjects.resize(table.sites().size());
  return siteObjects;
}

void DestroySiteObjectsExcept(PlacementState& state, const ObjectRef& goToSave) {
  for (const ObjectRef& object : state.builtInObjects) DestroyUnlessSaved(state, object, goToSave);
  for (const ObjectRef& object : state.siteObjects) DestroyUnlessSaved(state, object, goToSave);
}

}  // namespace sitewalk
