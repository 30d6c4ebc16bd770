/*
 * Ties world positions to a latitude and longitude through a tangent plane at the origin. Both
 * MoveFloatingOrigin overloads first express the target in geodetic and world form using the old
 * plane, then Rebase replaces the plane and shifts the objects. InitFloatingOrigin on its own
 * moves no objects.
 */
#include "engine/maps_service.h"

#include "platform/local_tangent_plane.h"

namespace sitewalk {

struct MapsService::Projection {
  LocalTangentPlane enu;
};

MapsService::MapsService() : projection_(std::make_unique<Projection>()) {}

// The projection is cloned, so moving the origin of one copy leaves the other's plane alone.
MapsService::MapsService(const MapsService& other)
    : ComponentOf<MapsService>(other),
      originSet_(other.originSet_),
      originLatitude_(other.originLatitude_),
      originLongitude_(other.originLongitude_),
      projection_(std::make_unique<Projection>(*other.projection_)) {}

// Defined here because unique_ptr needs the complete Projection type to delete it.
MapsService::~MapsService() = default;

void MapsService::InitFloatingOrigin(double latitude, double longitude) {
  projection_->enu = LocalTangentPlane(latitude, longitude);
  originLatitude_ = latitude;
  originLongitude_ = longitude;
  originSet_ = true;
}

glm::vec3 MapsService::ToWorldPosition(double latitude, double longitude) const {
  // The plane of the map is the tangent plane: the curvature drop is not part of a map position.
  const LocalTangentPlane::EastNorth at = projection_->enu.Forward(latitude, longitude);
  return {static_cast<float>(at.east), 0.0f, static_cast<float>(at.north)};
}

glm::vec3 MapsService::MoveFloatingOrigin(glm::vec3 worldPosition,
                                          std::span<const ObjectRef> objects) {
  if (!originSet_) return glm::vec3(0.0f);
  const LocalTangentPlane::Geodetic at = projection_->enu.Reverse(worldPosition.x, worldPosition.z);
  return Rebase(at.latitude, at.longitude, {worldPosition.x, 0.0f, worldPosition.z}, objects);
}

glm::vec3 MapsService::MoveFloatingOrigin(double latitude, double longitude,
                                          std::span<const ObjectRef> objects) {
  if (!originSet_) return glm::vec3(0.0f);
  return Rebase(latitude, longitude, ToWorldPosition(latitude, longitude), objects);
}

// Re-basing at world (120, 0, -40) gives the offset (-120, 0, 40), so an object at (130, 2, -40)
// ends at (10, 2, 0).
glm::vec3 MapsService::Rebase(double latitude, double longitude, glm::vec3 worldPosition,
                              std::span<const ObjectRef> objects) {
  // 0 - v rather than -v: a zero offset reads "0.0", not "-0.0", in log lines.
  glm::vec3 offset(0.0f - worldPosition.x, 0.0f, 0.0f - worldPosition.z);
  InitFloatingOrigin(latitude, longitude);
  for (const ObjectRef& object : objects) {
    // Dead references are skipped; an object listed twice would be shifted twice.
    if (SceneObject* live = object.get()) live->transform().position += offset;
  }
  return offset;
}

}  // namespace sitewalk
