/*
 * Carries a press of the AR button through to the AR scene. The press stores the acceptance, puts
 * the request to the checker and starts a routine, which polls that same checker and then decides
 * whether to load.
 */
#include "scenes/scene_selection.h"

#include "engine/engine.h"
#include "permissions/permission_names.h"
#include "platform/host.h"
#include "platform/permissions.h"
#include "platform/settings.h"
#include "scenes/xr_scene_load.h"

namespace sitewalk {

// Written out because the unique_ptr member rules out a default copy; the menu reference is
// carried over.
SceneSelection::SceneSelection(const SceneSelection& other)
    : ComponentOf<SceneSelection>(other), m_AllMenu(other.m_AllMenu) {}

void SceneSelection::OnStart() {
  mLogger = CreateTaggedLogger();
  mLogger->Log(kTAG, "Start");
  apc = std::make_unique<AndroidPermissionChecker>();
}

void SceneSelection::DeclineButtonPressed() {
  engine().Quit();
}

void SceneSelection::MainARButtonPressed() {
  // Stored before, and whatever, the permission answer.
  engine().host().settings().SetInt(NOTICE, 1);
  // Covers a press that comes before OnStart; a checker already there is kept.
  if (!apc) apc = std::make_unique<AndroidPermissionChecker>();
  std::string permission(kFineLocationPermission);
  apc->AskAndroidPermission(permission);
  StartRoutine(WaitDialog(permission));
}

// Takes the string by value, since the routine outlives the press whose local variable it was
// started with.
Routine SceneSelection::WaitDialog(std::string permission) {
  while (!apc || !apc->DecisionTaken()) co_await WaitForSeconds{1.0f};
  // A decision can also be a refusal, so the grant itself is read from the host. Without it the
  // menu stays and a message is logged.
  if (engine().host().permissions().HasUserAuthorizedPermission(permission)) {
    LoadScene(MAIN_SCENE);
  } else {
    mLogger->Log(kTAG, "you need " + permission + " for this scene");
  }
}

void SceneSelection::LoadScene(std::string_view sceneName) {
  LoadSceneWithXrLoader(sceneName);
}

}  // namespace sitewalk
