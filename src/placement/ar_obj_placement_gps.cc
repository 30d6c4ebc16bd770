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
    SiteRow(Site::kTestgo1, kFirst, kTurning, kNotEnlarged).WithHeight(2),
    SiteRow(Site::kTestgo2, kFirst, kTurning, 10),
    SiteRow(Site::kArciere, kFirst, kTurning, 30),
    SiteRow(Site::kAlberoMuscoloso, kFirst, kPlain, kNotEnlarged),
    SiteRow(Site::kChimera, kFirst, kTurning, kNotEnlarged),
    SiteRow(Site::kChimera2, kFirst, kTurning, kNotEnlarged),
    SiteRow(Site::kChimera3, kFirst, kTurning, kNotEnlarged),
    SiteRow(Site::kMedusa, kFirst, kTurning, kNotEnlarged),
    SiteRow(Site::kSerpentePietra, kFirst, kPlain, 20),
    SiteRow(Site::kSpiritoFuoco, kFirst, kTurning, 20),
    SiteRow(Site::kBuddha, kFirst, kPlain, kNotEnlarged),
    SiteRow(Site::kScagliaPietra, kFirst, kPlain, 30),
    SiteRow(Site::kScagliaPietra2, kFirst, kPlain, 30),
    SiteRow(Site::kPietreForate, kFirst, kPlain, 10),
    SiteRow(Site::kPietreForate, kSecond, kPlain, 10),
}};
static_assert(RowsKeepToTheirSites(kDispatchTable));
static_assert(OneRowPerZone(kDispatchTable));

}  // namespace

ARobjPlacementGPS::ARobjPlacementGPS()
    : GeofencedPlacement(state, kDispatchTable, &SiteEntry::coordinates) {}

std::unique_ptr<Component> ARobjPlacementGPS::Copy() const {
  return std::make_unique<ARobjPlacementGPS>(*this);
}

ObjectRef ARobjPlacementGPS::Place(const ObjectRef& objectTemplate, const Placement& placement) {
  if (placement.turned) {
    return InstantiateAtGPSandRotate(objectTemplate, placement.latitude, placement.longitude,
                                     placement.height);
  }
  return InstantiateAtGPS(objectTemplate, placement.latitude, placement.longitude,
                          placement.height);
}

glm::vec3 ARobjPlacementGPS::MoveFloatingOrigin(glm::vec3) {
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
  if (objectTemplate == nullptr) throw std::logic_error("a site has no object template");
  const glm::vec3 position = mapsService().ToWorldPosition(lat, lon) + glm::vec3(0.0f, alt, 0.0f);
  return PlaceAnchoredClone(logger(), *objectTemplate, position,
                            PlacementRotation(transform().rotation, turned));
}

}  // namespace sitewalk
