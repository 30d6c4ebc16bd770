#pragma once

#include <memory>
#include <span>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/scene_object.h"

namespace sitewalk {

// A map world with a floating origin: world positions are metres east (x), up (y) and north (z)
// of the origin in a local tangent plane. Moving the origin shifts the map and the objects given
// with it by one offset, so that the new origin is at world (0, 0, 0).
class MapsService final : public ComponentOf<MapsService> {
 public:
  MapsService();
  MapsService(const MapsService& other);
  ~MapsService() override;

  bool isFloatingOriginSet() const { return originSet_; }
  double originLatitude() const { return originLatitude_; }
  double originLongitude() const { return originLongitude_; }

  void InitFloatingOrigin(double latitude, double longitude);
  // Re-bases at a world position (its height is ignored) and returns the offset applied to the
  // map and to `objects`. Before an origin is set it returns zero and moves nothing.
  glm::vec3 MoveFloatingOrigin(glm::vec3 worldPosition, std::span<const ObjectRef> objects);
  glm::vec3 MoveFloatingOrigin(double latitude, double longitude,
                               std::span<const ObjectRef> objects);
  // The world position of a latitude/longitude on the ground (height 0) relative to the origin.
  glm::vec3 ToWorldPosition(double latitude, double longitude) const;

  std::string_view KindName() const override { return "maps service"; }

 private:
  struct Projection;
  glm::vec3 Rebase(double latitude, double longitude, glm::vec3 worldPosition,
                   std::span<const ObjectRef> objects);

  bool originSet_ = false;
  double originLatitude_ = 0;
  double originLongitude_ = 0;
  std::unique_ptr<Projection> projection_;
};

}  // namespace sitewalk
