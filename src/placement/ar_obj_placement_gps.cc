#include "placement/ar_obj_placement_gps.h"

#include <array>
#include <stdexcept>

#include "geofence/static_locations.h"
#include "location/location_service.h"
#include "placement/anchored_clone.h"

namespace sitewalk {
namespace {

using L = StaticLocations;

constexpr Placement At(float latitude, float longitude, float height) {
  return {.turned = false, .latitude = latitude, .longitude = longitude, .height = height};
}

constexpr Placement AtTurned(float latitude, float longitude, float height) {
  return {.turned = true, .latitude = latitude, .longitude = longitude, .height = height};
}

// Coordinates and heights are the site table's, except testgo1, which is raised by 2 metres.
constexpr std::array<DispatchRow, 15> kDispatchTable = {{
    {"477e2b3a1c", Site::kTestgo1, AtTurned(L::testgo1Lat, L::testgo1Lon, 2), kNotEnlarged},
    {"477fd4ee04", Site::kTestgo2, AtTurned(L::testgo2Lat, L::testgo2Lon, 0), 10},
    {"477fd4191c", Site::kArciere, AtTurned(L::ArciereLat, L::ArciereLon, 0), 30},
    {"477fd4109c", Site::kAlberoMuscoloso, At(L::AlberoMuscolosoLat, L::AlberoMuscolosoLon, 0),
     kNotEnlarged},
    {"477fd4104c", Site::kChimera, AtTurned(L::ChimeraLat, L::ChimeraLon, -2), kNotEnlarged},
    {"477fd4177c", Site::kChimera2, AtTurned(L::Chimera2Lat, L::Chimera2Lon, -2), kNotEnlarged},
    {"477fd42194", Site::kChimera3, AtTurned(L::Chimera3Lat, L::Chimera3Lon, -2), kNotEnlarged},
    {"477fd41034", Site::kMedusa, AtTurned(L::MedusaLat, L::MedusaLon, 2), kNotEnlarged},
    {"477fd421dc", Site::kSerpentePietra, At(L::SerpentePietraLat, L::SerpentePietraLon, 2), 20},
    {"477fd41f4c", Site::kSpiritoFuoco, AtTurned(L::SpiritoFuocoLat, L::SpiritoFuocoLon, 2), 20},
    {"___", Site::kBuddha, At(L::BuddhaLat, L::BuddhaLon, 5), kNotEnlarged},
    {"477fd4199c", Site::kScagliaPietra, At(L::ScagliaPietraLat, L::ScagliaPietraLon, 2), 30},
    {"477fd4103c", Site::kScagliaPietra2, At(L::ScagliaPietra2Lat, L::ScagliaPietra2Lon, 3), 30},
    {"477fd4198c", Site::kPietreForate, At(L::PietreForateLat, L::PietreForateLon, 3), 10},
    {"477fd419c4", Site::kPietreForate, At(L::PietreForateLat, L::PietreForateLon, 3), 10},
}};

}  // namespace

ARobjPlacementGPS::ARobjPlacementGPS() : GeofencedPlacement(state, kDispatchTable) {}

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
