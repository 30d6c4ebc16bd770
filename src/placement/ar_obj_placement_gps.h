#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "placement/geofenced_placement.h"
#include "placement/placement_state.h"

namespace sitewalk {

// The coordinate-anchored placement controller: in a site's zone it shows the site's object at the
// site's own latitude/longitude, projected through the maps service; it needs no AR plane. It
// keeps slots, MyMapsService, geoFenceCell and mLogger of its own (PlacementStatics), which no
// other component clears or reads, and logs under the plane-anchored controller's tag.
class ARobjPlacementGPS final : public GeofencedPlacement,
                                public PlacementStatics<ARobjPlacementGPS> {
 public:
  ARobjPlacementGPS();

  // This kind's rows of the built-in table, one per recognised zone.
  static std::span<const DispatchRow> DispatchRows();

  std::unique_ptr<Component> Copy() const override;
  std::string_view KindName() const override { return "coordinate-anchored placement"; }

 private:
  ObjectRef Place(const ObjectRef& objectTemplate, const Placement& placement) override;
  // Re-bases at the location singleton's latitude/longitude; the camera's move only triggers it.
  glm::vec3 MoveFloatingOrigin(glm::vec3 groundPosition) override;

  // Clones `objRef` at the projection of `lat`/`lon` (degrees, widened to double), `alt` metres
  // above it, turned like this controller's object, anchored and with its sound started.
  ObjectRef InstantiateAtGPS(const ObjectRef& objRef, float lat, float lon, float alt);
  // The same, with the clone turned half a turn about the vertical.
  ObjectRef InstantiateAtGPSandRotate(const ObjectRef& objRef, float lat, float lon, float alt);
  ObjectRef InstantiateAtCoordinates(const ObjectRef& objRef, float lat, float lon, float alt,
                                     bool turned);
};

}  // namespace sitewalk
