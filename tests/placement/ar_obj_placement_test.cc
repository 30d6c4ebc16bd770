/*
 * Runs the plane-anchored controller in a simulated AR session, from its first check through
 * placing and destroying clones to keeping the world origin near the camera. A check turns the
 * current fix into a cell; a site's zone fills that site's static slot with a clone, and clones of
 * other sites are destroyed after that. Checks are 61 frames apart inside a zone but come on every
 * frame outside, so the rig can step until a cell or a check is reached. TakeLines hands over the
 * lines logged since its last call, so tests also use it to drop lines they don't compare.
 */
#include "placement/ar_obj_placement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/ar.h"
#include "engine/camera.h"
#include "engine/maps_service.h"
#include "engine/sound_source.h"
#include "geofence/static_locations.h"
#include "placement_rig.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using testing::ExpectRotationNear;
using ::testing::IsEmpty;
using testing::kArciereZone;
using testing::kChimeraZone;
using testing::kMedusaZone;
using testing::kNowhere;
using testing::kNoZone;
using testing::PlacementRig;
using testing::RigOptions;
using testing::ZoneCentre;

constexpr std::string_view kAlberoZone = "477fd4109c";
// testgo1's own coordinates lie in no zone.

bool MainCameraIsTheArCamera(PlacementRig& rig) {
  // Null when the scene has no main camera, which counts as a no.
  const Camera* camera = rig.engine().mainCamera();
  return camera != nullptr && camera->sceneObject().name() == "AR Camera";
}

// Start runs within the first 60 frames, numbered 0 to 59, but the cell stays empty and the maps
// origin unset. Frame 60 makes the first check, which sets both, even though the fix lies outside
// the zones.
TEST(ARobjPlacementLifecycle, AwakeAndStartThenTheFirstCheckAtFrame60InitialisesTheMapOrigin) {
  PlacementRig rig(PlacementController::kPlane, kNowhere);
  EXPECT_THAT(rig.TakeLines(), ElementsAre("ARobjPlacement: Awake"));
  rig.Step(60);
  EXPECT_THAT(rig.TakeLines(), ElementsAre("ARobjPlacement: Start"));
  EXPECT_EQ(rig.cell(), "");
  const MapsService& maps = *ARobjPlacement::MyMapsService;
  EXPECT_FALSE(maps.isFloatingOriginSet());

  rig.Step();
  EXPECT_EQ(rig.cell(), kNoZone);
  EXPECT_TRUE(maps.isFloatingOriginSet());
  EXPECT_EQ(maps.originLatitude(), static_cast<double>(StaticLocations::testgo1Lat));
  EXPECT_EQ(maps.originLongitude(), static_cast<double>(StaticLocations::testgo1Lon));
}

// A fix of (0, 0) counts as none. The wait for the first check is long over by frame 100, so no
// further 60 frames pass once a fix is there: it is stored in frame 120 and checked in frame 121,
// after which the frame count is 122.
TEST(ARobjPlacementLifecycle, WithoutAFixNoCheckIsMadeAndTheFirstFixIsUsedOnTheNextFrame) {
  PlacementRig rig(PlacementController::kPlane, {0, 0});
  rig.Step(100);
  EXPECT_EQ(rig.cell(), "");
  rig.ReportFixInZone(kArciereZone);
  // The location service stores it in frame 120; the controller ran before it in that frame.
  rig.StepUntilCell(kArciereZone);
  EXPECT_EQ(rig.engine().frameCount(), 122);
  EXPECT_TRUE(ARobjPlacement::Arciere);
}

// The setter keeps the given order and adds the camera at the end only when the list lacks it. An
// empty list becomes {camera}, {camera, other} stays as it is, and {other} becomes {other,
// camera}.
TEST(ARobjPlacementLifecycle, AdditionalGameObjectsStartWithTheCameraAndAlwaysEndWithIt) {
  PlacementRig rig(PlacementController::kPlane, kNowhere);
  GeofencedPlacement& controller = rig.controller();
  const ObjectRef camera = rig.Find("AR Camera");
  const ObjectRef other = rig.Find("Arciere");
  EXPECT_THAT(controller.additionalGameObjects(), ElementsAre(camera));

  controller.SetAdditionalGameObjects({});
  EXPECT_THAT(controller.additionalGameObjects(), ElementsAre(camera));
  const std::vector<ObjectRef> withCamera = {camera, other};
  controller.SetAdditionalGameObjects(withCamera);
  EXPECT_THAT(controller.additionalGameObjects(), ElementsAre(camera, other));
  const std::vector<ObjectRef> withoutCamera = {other};
  controller.SetAdditionalGameObjects(withoutCamera);
  EXPECT_THAT(controller.additionalGameObjects(), ElementsAre(other, camera));
}

// Templates are matched to sites by position: siteObjs[i] has to be the one for kBuiltInSites[i].
// They stay inactive and at scale 1, since turning and enlarging is done to the clones.
TEST(ArSceneContent, EachControllerGetsAnInactiveTemplateNamedAfterEverySite) {
  for (PlacementController kind :
       {PlacementController::kPlane, PlacementController::kCoordinates}) {
    PlacementRig rig(kind, kNowhere);
    const GeofencedPlacement& controller = rig.controller();
    EXPECT_EQ(kind == PlacementController::kPlane,
              dynamic_cast<const ARobjPlacement*>(&controller) != nullptr);
    ASSERT_EQ(controller.siteObjs.size(), StaticLocations::kSites.size());
    for (size_t i = 0; i < controller.siteObjs.size(); ++i) {
      const std::string_view site = kBuiltInSites[i].name;
      SCOPED_TRACE(site);
      const ObjectRef& objectTemplate = controller.siteObjs[i];
      ASSERT_TRUE(objectTemplate);
      EXPECT_EQ(objectTemplate->name(), site);
      EXPECT_FALSE(objectTemplate->active());
      EXPECT_EQ(objectTemplate->transform().localScale, glm::vec3(1.0f));
    }
    EXPECT_TRUE(MainCameraIsTheArCamera(rig));
  }
}

// Moves from Medusa's zone to Arciere's, then stays there for one more check. The log order shows
// that the new clone and its sound come before the old clone is destroyed.
TEST(ARobjPlacementDispatch, EnteringArcierePlacesTheTurnedEnlargedCloneAndStayingKeepsIt) {
  PlacementRig rig(PlacementController::kPlane, ZoneCentre(kMedusaZone));
  rig.StepUntilCell(kMedusaZone);
  EXPECT_THAT(rig.TakeLines(),
              ElementsAre("ARobjPlacement: Awake", "ARobjPlacement: Start",
                          "ARobjPlacement: Obj Medusa placed at (0.0, 3.5, 5.0) with anchor "
                          "Medusa (clone) <anchor>",
                          "ARobjPlacement: Audio Started with rolloff mode  Linear maxdist 30 and "
                          "mindist 2 "));

  rig.ReportFixInZone(kArciereZone);
  rig.StepUntilCell(kArciereZone);
  EXPECT_THAT(rig.TakeLines(),
              ElementsAre("ARobjPlacement: Obj Arciere placed at (0.0, 1.5, 5.0) with anchor "
                          "Arciere (clone) <anchor>",
                          "ARobjPlacement: Audio Started with rolloff mode  Logarithmic maxdist 50 "
                          "and mindist 1 ",
                          "ARobjPlacement: obj Medusa (clone) destroyed"));
  const ObjectRef arciere = ARobjPlacement::Arciere;
  ASSERT_TRUE(arciere);
  EXPECT_EQ(arciere->name(), "Arciere (clone)");
  EXPECT_EQ(arciere->transform().localScale, glm::vec3(31.0f));
  // With w first, this is half a turn around y; the controller itself isn't turned here.
  ExpectRotationNear(arciere->transform().rotation, glm::quat(0.0f, 0.0f, 1.0f, 0.0f));
  EXPECT_TRUE(arciere->GetComponent<SoundSource>()->isPlaying());
  EXPECT_EQ(ARobjPlacement::Medusa, nullptr);
  EXPECT_EQ(rig.Find("Medusa (clone)"), nullptr);

  // The counter went back to 0: the next check is 61 frames later, and it changes nothing.
  EXPECT_EQ(rig.StepUntilNextCheck(), 61);
  EXPECT_THAT(rig.TakeLines(), IsEmpty());
  EXPECT_EQ(ARobjPlacement::Arciere, arciere);
  EXPECT_EQ(rig.Count("Arciere (clone)"), 1);
  // Still 31 after a second check in the same zone, so staying doesn't scale the clone again.
  EXPECT_EQ(arciere->transform().localScale, glm::vec3(31.0f));
}

// Both cells lead to the same slot. A filled slot is left alone, so the second zone neither places
// a new clone nor destroys the one there, and the log stays empty.
TEST(ARobjPlacementDispatch, MovingBetweenTheTwoPietreForateZonesKeepsTheClone) {
  PlacementRig rig(PlacementController::kPlane, ZoneCentre("477fd4198c"));
  rig.StepUntilCell("477fd4198c");
  const ObjectRef clone = ARobjPlacement::PietreForate;
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->transform().localScale, glm::vec3(11.0f));
  rig.TakeLines();

  rig.ReportFixInZone("477fd419c4");
  rig.StepUntilCell("477fd419c4");
  EXPECT_THAT(rig.TakeLines(), IsEmpty());
  EXPECT_EQ(ARobjPlacement::PietreForate, clone);
  EXPECT_EQ(rig.Count("PietreForate (clone)"), 1);
}

// For a moment both clones exist, as Chimera is placed before Medusa goes. Exactly one Anchor on
// the new clone shows that placing and destroying in the same check neither doubles nor removes
// it.
TEST(ARobjPlacementDispatch, ChimeraIsPlacedBeforeTheLiveMedusaIsDestroyedAndKeepsItsOwnAnchor) {
  PlacementRig rig(PlacementController::kPlane, ZoneCentre(kMedusaZone));
  rig.StepUntilCell(kMedusaZone);
  rig.TakeLines();

  rig.ReportFixInZone(kChimeraZone);
  rig.StepUntilCell(kChimeraZone);
  EXPECT_THAT(rig.TakeLines(),
              ElementsAre("ARobjPlacement: Obj Chimera placed at (0.0, -0.5, 8.0) with anchor "
                          "Chimera (clone) <anchor>",
                          "ARobjPlacement: obj Medusa (clone) destroyed"));
  const SceneObject& chimera = *ARobjPlacement::Chimera;
  int anchors = 0;
  for (const auto& component : chimera.components()) {
    anchors += dynamic_cast<const Anchor*>(component.get()) != nullptr;
  }
  EXPECT_EQ(anchors, 1);
  EXPECT_EQ(chimera.transform().localScale, glm::vec3(1.0f));
}

// Goes out of the zone and back in. Outside, checks run on every frame, so the return is noticed
// without the 61-frame wait that applies inside.
TEST(ARobjPlacementDispatch, LeavingEveryZoneDestroysAtTheNextCheckThenChecksEveryFrame) {
  PlacementRig rig(PlacementController::kPlane, ZoneCentre(kArciereZone));
  rig.StepUntilCell(kArciereZone);
  const ObjectRef first = ARobjPlacement::Arciere;
  rig.TakeLines();

  rig.ReportFix(kNowhere);
  rig.StepUntilCell(kNoZone);
  EXPECT_THAT(rig.TakeLines(), ElementsAre("ARobjPlacement: obj Arciere (clone) destroyed"));
  EXPECT_EQ(ARobjPlacement::Arciere, nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(rig.StepUntilNextCheck(), 1);
  }
  EXPECT_THAT(rig.TakeLines(), IsEmpty());

  // Back in the zone, the slot still names the destroyed clone, which counts as empty.
  rig.ReportFixInZone(kArciereZone);
  rig.StepUntilCell(kArciereZone);
  EXPECT_THAT(rig.TakeLines(),
              ElementsAre("ARobjPlacement: Obj Arciere placed at (0.0, 1.5, 5.0) with anchor "
                          "Arciere (clone) <anchor>",
                          "ARobjPlacement: Audio Started with rolloff mode  Logarithmic maxdist 50 "
                          "and mindist 1 "));
  EXPECT_TRUE(ARobjPlacement::Arciere);
  // A new clone has been made; the destroyed one isn't brought back.
  EXPECT_NE(ARobjPlacement::Arciere, first);
}

// Without a plane the slot stays empty, but the clones of other sites are destroyed all the same,
// so nothing is left standing. The wait restarts even after a failed placement, which puts the
// retry 61 frames later and not on the next frame.
TEST(ARobjPlacementDispatch, WithoutATrackedPlaneNothingIsPlacedOthersGoAndItIsRetried61FramesOn) {
  PlacementRig rig(PlacementController::kPlane, ZoneCentre(kMedusaZone));
  rig.StepUntilCell(kMedusaZone);
  ASSERT_TRUE(ARobjPlacement::Medusa);
  rig.TakeLines();

  rig.ar().set_config({.planesAfterSeconds = 0, .noPlanes = true});
  rig.ReportFixInZone(kArciereZone);
  rig.StepUntilCell(kArciereZone);
  EXPECT_THAT(rig.TakeLines(), ElementsAre("ARobjPlacement: obj Medusa (clone) destroyed"));
  EXPECT_EQ(ARobjPlacement::Arciere, nullptr);
  EXPECT_EQ(rig.Count("Arciere (clone)"), 0);

  // Lets planes appear again: noPlanes isn't named here, so it goes back to its default.
  rig.ar().set_config({.planesAfterSeconds = 0});
  EXPECT_EQ(rig.StepUntilNextCheck(), 61);
  EXPECT_THAT(rig.TakeLines(),
              ElementsAre("ARobjPlacement: Obj Arciere placed at (0.0, 1.5, 5.0) with anchor "
                          "Arciere (clone) <anchor>",
                          "ARobjPlacement: Audio Started with rolloff mode  Logarithmic maxdist 50 "
                          "and mindist 1 "));
  EXPECT_EQ(ARobjPlacement::Arciere->transform().localScale, glm::vec3(31.0f));
}

// Builds the scene by hand and leaves out the plane tracker. The check still runs and reports the
// cell, but logs the problem where the placement line would be and leaves the slot empty.
TEST(ARobjPlacementDispatch, WithoutAPlaneTrackerTheProblemIsLoggedAndNothingIsPlaced) {
  RigOptions options;
  options.scene = [](Engine& engine, PlacementController) {
    engine.CreateObject("AR Session").AddComponent<ArSession>();
    engine.CreateObject("AR Camera").AddComponent<Camera>();
    SceneObject& origin = engine.CreateObject("AR Origin");
    origin.AddComponent<MapsService>();
    ARobjPlacement& placement = origin.AddComponent<ARobjPlacement>();
    // Adds the templates in the order of kBuiltInSites, the order that the dispatch relies on, and
    // inactive like those of the app's scene.
    for (const BuiltInSite& site : kBuiltInSites) {
      placement.siteObjs.push_back(engine.CreateObject(std::string(site.name), false));
    }
    engine.CreateObject("LocationService").AddComponent<LocationService>();
  };
  PlacementRig rig(PlacementController::kPlane, ZoneCentre(kArciereZone), options);
  rig.StepUntilCell(kArciereZone);
  EXPECT_THAT(rig.TakeLines(), ElementsAre("ARobjPlacement: Awake", "ARobjPlacement: Start",
                                           "ARobjPlacement: ARPlanemanager problems"));
  EXPECT_EQ(ARobjPlacement::Arciere, nullptr);
}

// The camera of the simulated device looks north from where the session began.
struct CameraCase {
  const char* name;
  // Sets the eye height and the tilt of the simulated camera; a case that leaves them out gets a
  // level camera at a height of 1.5 m.
  SimArConfig ar;
  std::string_view zone;
  const char* placementLine;
};

// The point is eye + distance * forward + altitude * up. Level at 1.5 m, Chimera is 8 m ahead and
// 2 m down: y = 1.5 - 2 = -0.5, z = 8. Tilted from the ground, Medusa gets 5 * (0, -0.6, 0.8) + 2
// * (0, 0.8, 0.6) = (0, -3, 4) + (0, 1.6, 1.2) = (0, -1.4, 5.2).
const CameraCase kCameraCases[] = {
    {"level, 5 m ahead",
     {.planesAfterSeconds = 0},
     kArciereZone,
     "ARobjPlacement: Obj Arciere placed at (0.0, 1.5, 5.0) with anchor Arciere (clone) <anchor>"},
    {"level, 8 m ahead, 2 m below",
     {.planesAfterSeconds = 0},
     kChimeraZone,
     "ARobjPlacement: Obj Chimera placed at (0.0, -0.5, 8.0) with anchor Chimera (clone) <anchor>"},
    // Forward (0, -0.6, 0.8) and up (0, 0.8, 0.6) from the ground: the altitude follows the tilt.
    {"tilted down from the ground, 5 m ahead, 2 m up",
     {.planesAfterSeconds = 0, .eyeHeight = 0, .tiltDownDegrees = 36.8698976f},
     kMedusaZone,
     "ARobjPlacement: Obj Medusa placed at (0.0, -1.4, 5.2) with anchor Medusa (clone) <anchor>"},
};

TEST(ARobjPlacementInFront, ThePointIsAlongTheCameraForwardThenAlongItsUp) {
  for (const CameraCase& c : kCameraCases) {
    SCOPED_TRACE(c.name);
    PlacementRig rig(PlacementController::kPlane, ZoneCentre(c.zone), {.ar = c.ar});
    rig.StepUntilCell(c.zone);
    const std::vector<std::string> lines = rig.TakeLines();
    // Guards the index below: Awake and Start take 0 and 1, and some sites log an audio line after
    // the placement.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], c.placementLine);
  }
}

struct RotationCase {
  const char* name;
  std::string_view zone;
  // Bound to the static slot, so it shows whatever clone is there when the case reads it.
  ObjectRef& slot;
  // Turn of the controller's own object around the vertical, set before the first check.
  float ownYawDegrees;
  float cloneYawDegrees;
};

// The clone takes over the controller's rotation, and a turning site adds 180 degrees to it: 0
// becomes 180 and 90 becomes 270, while a plain site keeps 0 and 90.
TEST(ARobjPlacementInFront, TheCloneIsTurnedLikeTheControllerAndHalfATurnMoreByTheTurningVariant) {
  const RotationCase cases[] = {
      {"plain, own identity", kAlberoZone, ARobjPlacement::AlberoMuscoloso, 0, 0},
      {"turning, own identity", kArciereZone, ARobjPlacement::Arciere, 0, 180},
      {"plain, own quarter turn", kAlberoZone, ARobjPlacement::AlberoMuscoloso, 90, 90},
      {"turning, own quarter turn", kArciereZone, ARobjPlacement::Arciere, 90, 270},
  };
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlacementRig rig(PlacementController::kPlane, ZoneCentre(c.zone));
    // Has to be set before the check that places the clone, because the rotation is read at that
    // moment.
    rig.controller().transform().rotation = glm::angleAxis(glm::radians(c.ownYawDegrees), up);
    rig.StepUntilCell(c.zone);
    ASSERT_TRUE(c.slot);
    ExpectRotationNear(c.slot->transform().rotation,
                       glm::angleAxis(glm::radians(c.cloneYawDegrees), up));
  }
}

// Checks run on every frame outside the zones; each camera move below takes effect in the next
// frame's check.
struct FollowCase {
  const char* name;
  std::vector<glm::vec3> moves;  // east, eye height, north of the session start, one per frame
  std::vector<std::string> lines;
  // Where the floating origin is expected after the last move. It is zero in these cases, because
  // a re-base shifts the world so that the camera stands at the origin again.
  glm::vec3 floatingOrigin;
};

// The limit is 2 m on the ground, with 2 m itself included: 1.99 m does nothing, and neither does
// a rise of 3 m. The distance is measured from the origin and not from the last frame, so two
// steps of 1.5 m pass unnoticed at 1.5 and re-base at 3.
TEST(ARobjPlacementFollow, TheOriginIsReBasedOnceTheCameraIsTwoMetresAwayOnTheGround) {
  const FollowCase cases[] = {
      {"1.99 m", {{0, 1.5f, 1.99f}}, {}, {0, 0, 0}},
      // The shift brings the camera back to the origin, so the check after it finds it there.
      {"2.0 m, then a check more",
       {{0, 1.5f, 2.0f}, {0, 1.5f, 2.0f}},
       {"ARobjPlacement: Floating Origin moved: world moved by (-0.0, 0.0, -2.0), with "
        "distance 2"},
       {0, 0, 0}},
      {"raised 3 m", {{0, 4.5f, 0}}, {}, {0, 0, 0}},
      {"1.5 m twice",
       {{0, 1.5f, 1.5f}, {0, 1.5f, 3.0f}},
       {"ARobjPlacement: Floating Origin moved: world moved by (-0.0, 0.0, -3.0), with "
        "distance 3"},
       {0, 0, 0}},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlacementRig rig(PlacementController::kPlane, kNowhere);
    rig.StepUntilCell(kNoZone);
    rig.TakeLines();
    for (const glm::vec3& move : c.moves) {
      rig.MoveCamera(move.x, move.z);
      // The height is part of the AR config and not of MoveCamera. The whole config is replaced,
      // so planesAfterSeconds has to be given again.
      rig.ar().set_config({.planesAfterSeconds = 0, .eyeHeight = move.y});
      // One frame per move is enough, because outside the zones that frame also makes a check.
      rig.Step();
    }
    EXPECT_EQ(rig.TakeLines(), c.lines);
    const glm::vec3 origin = rig.controller().FloatingOrigin();
    EXPECT_NEAR(origin.x, c.floatingOrigin.x, 1e-6f);
    EXPECT_EQ(origin.y, 0.0f);
    EXPECT_NEAR(origin.z, c.floatingOrigin.z, 1e-6f);
  }
}

// Notes where the clone is seen from the start of the walk, walks 3 m north so that a check
// re-bases, then walks back and compares. The re-base has to shift clone and camera alike; if it
// moved just one of them, the offset would be wrong by 3 m.
TEST(ARobjPlacementFollow, AReBaseMovesALiveCloneWithTheCameraSoItKeepsItsPlaceOnTheWalk) {
  PlacementRig rig(PlacementController::kPlane, ZoneCentre("477fd4177c"));
  rig.StepUntilCell("477fd4177c");
  const ObjectRef clone = ARobjPlacement::Chimera2;
  ASSERT_TRUE(clone);
  const Camera& camera = *rig.engine().mainCamera();
  const glm::vec3 fromCamera = clone->transform().position - camera.position();

  rig.MoveCamera(0, 3.0);
  rig.TakeLines();
  // The camera is still inside the zone, so the check that notices the walk comes only after the
  // usual wait.
  rig.StepUntilNextCheck();
  ASSERT_EQ(rig.TakeLines().size(), 1u);  // the re-base
  rig.MoveCamera(0, 0);
  // Two frames bring the camera back to the start and stay well within the 61 frames to the next
  // check. A later check would find the camera 3 m from the new origin and re-base once more.
  rig.Step(2);
  ASSERT_TRUE(clone);
  const glm::vec3 now = clone->transform().position - camera.position();
  // Only x and z are compared, as a re-base works along the ground.
  EXPECT_NEAR(now.x, fromCamera.x, 1e-4f);
  EXPECT_NEAR(now.z, fromCamera.z, 1e-4f);
}

}  // namespace
}  // namespace sitewalk
