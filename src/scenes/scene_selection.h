#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/tagged_logger.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "permissions/android_permission_checker.h"
#include "scenes/scene_names.h"

namespace sitewalk {

// The menu: the decline button quits; the AR button records the acceptance of the notice, asks for
// the location permission and, once the checker has an answer and the permission is granted,
// loads the AR scene.
class SceneSelection : public ComponentOf<SceneSelection> {
 public:
  static inline LoggerRef mLogger = EngineLogger();
  static constexpr std::string_view kTAG = "SceneSelection";
  static constexpr std::string_view NOTICE = kDisclaimerAcceptKey;
  static constexpr std::string_view MAIN_SCENE = kMainArScene;
  static constexpr std::string_view DISCLAIMER_SCENE = kMenuScene;

  SceneSelection() = default;
  // A copy has not started, so it has no checker of its own yet.
  SceneSelection(const SceneSelection& other);

  void DeclineButtonPressed();
  // Lets a SettingsWriteError through: the press is then reported by the engine, and neither the
  // request nor the wait happens.
  void MainARButtonPressed();
  // Looks at the checker's decision now and then once a second; ends after the first look that
  // finds it taken, loading the AR scene if the permission is granted.
  Routine WaitDialog(std::string permission);

  const ObjectRef& allMenu() const { return m_AllMenu; }
  void set_allMenu(ObjectRef menu) { m_AllMenu = menu; }
  // Nothing before the component has started or the AR button has been pressed.
  const AndroidPermissionChecker* checker() const { return apc.get(); }
  std::string_view KindName() const override { return "scene selection"; }

 protected:
  void OnStart() override;

 private:
  static void LoadScene(std::string_view sceneName);

  std::unique_ptr<AndroidPermissionChecker> apc;
  ObjectRef m_AllMenu;
};

}  // namespace sitewalk
