#pragma once

#include "engine/component.h"
#include "engine/scene_object.h"

namespace sitewalk {

// A camera; the engine's main camera is the first one marked main in the scene.
class Camera : public ComponentOf<Camera> {
 public:
  explicit Camera(bool isMain = true) : isMain_(isMain) {}
  bool isMain() const { return isMain_; }
  glm::vec3 position() const { return transform().position; }
  glm::vec3 forward() const { return transform().forward(); }
  glm::vec3 up() const { return transform().up(); }
  std::string_view KindName() const override { return "camera"; }

 private:
  bool isMain_;
};

}  // namespace sitewalk
