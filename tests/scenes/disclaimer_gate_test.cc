/*
 * Checks how the stored disclaimerAccept value picks the scene after the boot scene, and that an
 * acceptance carries over to a later run. The first test steps the boot by hand to see both scenes
 * in turn; the second copies the settings from one rig to another to stand for a restart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "app_rig.h"

namespace sitewalk {
namespace {

using testing::AppRig;

TEST(DisclaimerGate, OnlyAStoredOneGoesStraightToTheArScene) {
  struct Case {
    std::optional<int> stored;
    const char* scene;
  };
  // Only exactly 1 counts as accepted; 0, 2 and -1 lead to the menu just as an absent key does.
  const Case cases[] = {
      {1, "MainARScene"}, {0, "Menu"}, {2, "Menu"}, {-1, "Menu"}, {std::nullopt, "Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    AppRig rig({}, c.stored);
    rig.engine.Boot();
    EXPECT_EQ(rig.engine.sceneName(), "Boot");
    rig.engine.Step();
    EXPECT_EQ(rig.engine.sceneName(), c.scene);
    EXPECT_EQ(rig.host.simAr().loaderInitializations(), 1);
    // Replaced, not added to: nothing of the boot scene is left.
    for (const auto& object : rig.engine.objects()) EXPECT_NE(object->name(), "Notice check");
    // The gate never asks for a permission, and it writes nothing.
    EXPECT_TRUE(rig.host.simPermissions().requests().empty());
    // With no stored value the map must stay empty, so looking up the absent key may not create
    // it.
    EXPECT_EQ(rig.host.store.values.size(), c.stored ? 1u : 0u);
  }
}

TEST(DisclaimerGate, AnAcceptanceWithARefusedPermissionLeadsStraightToTheArSceneNextTime) {
  testing::MemorySettings store;
  {
    AppRig first({false, PermissionAnswer::kDeny, 1});
    first.Start();
    ASSERT_TRUE(first.Press("ar"));
    testing::StepFor(first.engine, 3);
    ASSERT_EQ(first.engine.sceneName(), "Menu");
    // Copied out before the block ends, because the first rig and its store are destroyed there.
    store = first.host.store;
  }
  AppRig second;
  // Has to be in place before Start, during which the boot scene chooses where to go.
  second.host.store = store;
  second.Start();
  EXPECT_EQ(second.engine.sceneName(), "MainARScene");
  EXPECT_TRUE(second.host.simPermissions().requests().empty());
}

}  // namespace
}  // namespace sitewalk
