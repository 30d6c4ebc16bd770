#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace sitewalk {

// The AR session of the scene. When it starts it begins tracking on the device; every frame it
// puts the main camera at the device's tracked pose. The camera hangs in a rig: when the app moves
// the camera (a floating-origin shift, say), the rig moves with it, and tracking goes on from
// there instead of snapping back. The session's content moves as one: every anchored object of
// the scene moves with the rig, in the frame after the shift, so that it stays where it was in the
// real world.
class ArSession final : public ComponentOf<ArSession> {
 public:
  // Restarts tracking: the tracked planes are lost and come back as the device finds them again.
  void Reset();
  int resets() const { return resets_; }
  // Where the session's origin is in the world: a session-space position plus this offset is a
  // world position.
  glm::vec3 rigOffset() const { return rigOffset_; }
  std::string_view KindName() const override { return "AR session"; }

 protected:
  void OnStart() override;
  HookSet Hooks() const override { return {.frame = true}; }
  void OnFrame() override;

 private:
  void MoveAnchoredObjects(glm::vec3 offset, glm::vec3 movedCamera);

  int resets_ = 0;
  int64_t lastFrame_ = 0;
  bool placedCamera_ = false;
  glm::vec3 lastPlaced_{0.0f};
  glm::vec3 rigOffset_{0.0f};
};

// The planes the AR session currently tracks.
class PlaneTracker final : public ComponentOf<PlaneTracker> {
 public:
  int trackedPlaneCount() const;
  std::string_view KindName() const override { return "plane tracker"; }
};

// Raycasts against tracked planes.
class Raycaster final : public ComponentOf<Raycaster> {
 public:
  std::string_view KindName() const override { return "raycaster"; }
};

// Keeps its object fixed relative to the real world while the session tracks.
class Anchor final : public ComponentOf<Anchor> {
 public:
  std::string_view KindName() const override { return "anchor"; }
  // Whether it was made after the camera was moved to `movedCamera`, since the session's frame
  // `sessionFrame`: such an object was placed in the moved world, and the session's catching up
  // with the move must not move it a second time.
  bool MadeSinceMove(int64_t sessionFrame, glm::vec3 movedCamera) const {
    return madeInFrame_ >= sessionFrame && cameraWhenMade_ == movedCamera;
  }

 protected:
  void OnCreate() override;

 private:
  int64_t madeInFrame_ = 0;
  glm::vec3 cameraWhenMade_{0.0f};
};

}  // namespace sitewalk
