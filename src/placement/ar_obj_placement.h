#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "placement/geofenced_placement.h"
#include "placement/placement_state.h"

namespace sitewalk {

// The plane-anchored placement controller: in a site's zone it shows the site's object on the AR
// ground a few metres in front of the camera, once the AR session tracks a plane. Its slots,
// MyMapsService, geoFenceCell and mLogger are class-wide (PlacementStatics); the cell label, the
// session reset and the navigation read or clear them.
class ARobjPlacement final : public GeofencedPlacement, public PlacementStatics<ARobjPlacement> {
 public:
  ARobjPlacement();

  // This kind's rows of the built-in table, one per recognised zone.
  static std::span<const DispatchRow> DispatchRows();

  std::unique_ptr<Component> Copy() const override;
  std::string_view KindName() const override { return "plane-anchored placement"; }

 private:
  ObjectRef Place(const ObjectRef& objectTemplate, const Placement& placement) override;
  glm::vec3 MoveFloatingOrigin(glm::vec3 groundPosition) override;

  // Clones `objRef` `meters` ahead of the main camera and `altitude` along its up direction, turned
  // like this controller's object, anchored and with its sound started. Nothing while `arpm` is
  // missing ("ARPlanemanager problems") or tracks no plane yet.
  ObjectRef InstantiateAt(const Ref<PlaneTracker>& arpm, const ObjectRef& objRef, int meters,
                          float altitude);
  // The same, with the clone turned half a turn about the vertical.
  ObjectRef InstantiateAtandRotate(const Ref<PlaneTracker>& arpm, const ObjectRef& objRef,
                                   int meters, float altitude);
  ObjectRef InstantiateInFront(const Ref<PlaneTracker>& planes, const ObjectRef& objRef, int meters,
                               float altitude, bool turned);
};

}  // namespace sitewalk
