#include "placement/placement_state.h"

#include "engine/engine.h"

namespace sitewalk {
namespace {

void Destroy(PlacementState& state, SceneObject& live) {
  live.engine().Destroy(live);
  state.mLogger->Log(kPlacementTag, "obj " + live.ToString() + " destroyed");
}

void DestroyUnlessSaved(PlacementState& state, ObjectRef& object, const ObjectRef& goToSave) {
  SceneObject* live = object.get();
  // A slot whose object has gone reads as empty either way; emptied, it costs no lookup on the
  // checks that run every frame outside the zones.
  if (live == nullptr) {
    object = nullptr;
  } else if (live != goToSave.get()) {
    Destroy(state, *live);
  }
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
  for (ObjectRef& object : state.builtInObjects) DestroyUnlessSaved(state, object, goToSave);
  for (ObjectRef& object : state.siteObjects) DestroyUnlessSaved(state, object, goToSave);
}

}  // namespace sitewalk
