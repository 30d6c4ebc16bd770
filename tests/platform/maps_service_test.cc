/*
 * Checks the projection of latitude and longitude to metres around a floating origin, and the
 * shift of scene objects when that origin moves. The origin is set before a position is asked for;
 * x runs east and z north.
 */
#include "engine/maps_service.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace sitewalk {
namespace {

TEST(MapsService, ProjectsEastAndNorthOfTheOriginInMetres) {
  Engine engine;
  engine.RegisterScene("Only", [](Engine&) {});
  engine.Boot();
  auto& maps = engine.CreateObject("maps").AddComponent<MapsService>();
  EXPECT_FALSE(maps.isFloatingOriginSet());
  maps.InitFloatingOrigin(44.5, 11.285);
  glm::vec3 north = maps.ToWorldPosition(44.5 + 1.0 / 111132.0, 11.285);
  EXPECT_NEAR(north.z, 1.0, 0.01);
  EXPECT_NEAR(north.x, 0.0, 1e-6);
  // A thousandth of a degree of longitude is about 111 m at the equator, times cos 44.5° ≈ 0.713
  // here.
  glm::vec3 east = maps.ToWorldPosition(44.5, 11.285 + 0.001);
  EXPECT_NEAR(east.x, 79.5, 0.5);
}

TEST(MapsService, RebasingShiftsTheGivenObjectsSoTheNewOriginIsZero) {
  Engine engine;
  engine.RegisterScene("Only", [](Engine&) {});
  engine.Boot();
  auto& maps = engine.CreateObject("maps").AddComponent<MapsService>();
  SceneObject& camera = engine.CreateObject("camera");
  camera.transform().position = {3, 1.5f, 4};
  maps.InitFloatingOrigin(44.5, 11.285);
  const ObjectRef moved[] = {camera};
  glm::vec3 offset = maps.MoveFloatingOrigin(glm::vec3(3, 0, 4), moved);
  EXPECT_EQ(offset, glm::vec3(-3, 0, -4));
  // (3, 1.5, 4) + (-3, 0, -4): the height stays because the move has no y part.
  EXPECT_EQ(camera.transform().position, glm::vec3(0, 1.5f, 0));
  glm::vec3 oldOrigin = maps.ToWorldPosition(44.5, 11.285);
  EXPECT_NEAR(oldOrigin.x, -3, 1e-3);
  EXPECT_NEAR(oldOrigin.z, -4, 1e-3);
}

}  // namespace
}  // namespace sitewalk
