/*
 * Places a site's object at a latitude and longitude that the maps service projects into the
 * world, whatever the camera is looking at. Place reads the coordinates and height from the
 * placement and picks the plain or the turning variant; both end in InstantiateAtCoordinates,
 * which leaves the cloning to PlaceAnchoredClone. Nothing here waits for tracking, so a call
 * either yields a clone or throws.
 */
#include "placement/ar_obj_placement_gps.h"

#include <array>
#include <stdexcept>

#include "location/location_service.h"
#include "placement/anchored_clone.h"

namespace sitewalk {
namespace {

using enum SiteZone;
using enum PlacementVariant;

// Coordinates and heights are the site table's, except testgo1, which is raised by 2 metres
// (declared 0).
constexpr std::array<DispatchRow, 15> kDispatchTable = {{
    SiteRow("testgo1", kFirst, kTurning, kNotEnlarged).WithHeight(2),
    SiteRow("testgo2", kFirst, kTurning, 10),
    SiteRow("Arciere", kFirst, kTurning, 30),
    SiteRow("AlberoMuscoloso", kFirst, kPlain, kNotEnlarged),
    SiteRow("Chimera", kFirst, kTurning, kNotEnlarged),
    SiteRow("Chimera2", kFirst, kTurning, kNotEnlarged),
    SiteRow("Chimera3", kFirst, kTurning, kNotEnlarged),
    SiteRow("Medusa", kFirst, kTurning, kNotEnlarged),
    SiteRow("SerpentePietra", kFirst, kPlain, 20),
    SiteRow("SpiritoFuoco", kFirst, kTurning, 20),
    SiteRow("Buddha", kFirst, kPlain, kNotEnlarged),
    SiteRow("ScagliaPietra", kFirst, kPlain, 30),
    SiteRow("ScagliaPietra2", kFirst, kPlain, 30),
    SiteRow("PietreForate", kFirst, kPlain, 10),
    SiteRow("PietreForate", kSecond, kPlain, 10),
}};
// A zone added to fixedPos2mt stops the build until this table has a row for it too, since the
// plane controller's table is checked separately.
static_assert(RowsKeepToTheirSites(kDispatchTable));
static_assert(OneRowPerZone(kDispatchTable));

}  // namespace

ARobjPlacementGPS::ARobjPlacementGPS() : GeofencedPlacement(state, &SiteEntry::coordinates) {}

std::span<const DispatchRow> ARobjPlacementGPS::DispatchRows() {
  return kDispatchTable;
}

std::unique_ptr<Component> ARobjPlacementGPS::Copy() const {
  return std::make_unique<ARobjPlacementGPS>(*this);
}

// The placement's `meters` is not read here; distance from the camera plays no part in this kind
// of placement.
ObjectRef ARobjPlacementGPS::Place(const ObjectRef& objectTemplate, const Placement& placement) {
  if (placement.turned) {
    return InstantiateAtGPSandRotate(objectTemplate, placement.latitude, placement.longitude,
                                     placement.height);
  }
  return InstantiateAtGPS(objectTemplate, placement.latitude, placement.longitude,
                          placement.height);
}

glm::vec3 ARobjPlacementGPS::MoveFloatingOrigin(glm::vec3) {
  // One reading is kept for both values, so the latitude and longitude passed on belong together.
  const LocationReading location = LocationService::Instance();
  return mapsService().MoveFloatingOrigin(location.latitude, location.longitude,
                                          AdditionalGameObjects);
}

ObjectRef ARobjPlacementGPS::InstantiateAtGPS(const ObjectRef& objRef, float lat, float lon,
                                              float alt) {
  return InstantiateAtCoordinates(objRef, lat, lon, alt, false);
}

ObjectRef ARobjPlacementGPS::InstantiateAtGPSandRotate(const ObjectRef& objRef, float lat,
                                                       float lon, float alt) {
  return InstantiateAtCoordinates(objRef, lat, lon, alt, true);
}

ObjectRef ARobjPlacementGPS::InstantiateAtCoordinates(const ObjectRef& objRef, float lat, float lon,
                                                      float alt, bool turned) {
  const SceneObject* objectTemplate = objRef.get();
  // A null template is an error in how the scene was set up, so it throws instead of returning
  // null as an empty placement would.
  if (objectTemplate == nullptr) throw std::logic_error("a site has no object template");
  // The height is added along the world's y axis, unlike the plane controller's, which follows the
  // camera's up. With testgo1's 2 metres, a projected point (10, 0, -4) becomes (10, 2, -4).
  const glm::vec3 position = mapsService().ToWorldPosition(lat, lon) + glm::vec3(0.0f, alt, 0.0f);
  return PlaceAnchoredClone(logger(), *objectTemplate, position,
                            PlacementRotation(transform().rotation, turned));
}

}  // namespace sitewalk
