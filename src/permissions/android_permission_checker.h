#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/tagged_logger.h"
#include "engine/scene_object.h"

namespace sitewalk {

class Engine;

// Asks for one runtime permission and records that an answer has arrived; it does not say which.
// A first refusal brings up the rationale dialog, a refusal for good the exit dialog, both on a
// dialog holder that the checker creates in the current scene. A plain object, owned by whoever
// made it; answers that arrive after it has gone are dropped.
class AndroidPermissionChecker {
 public:
  static constexpr std::string_view kTAG = "AndroidPermissionChecker";
  static inline LoggerRef mLogger = EngineLogger();

  // Needs a running engine: the dialog holder goes into its current scene.
  AndroidPermissionChecker();
  AndroidPermissionChecker(const AndroidPermissionChecker&) = delete;
  AndroidPermissionChecker& operator=(const AndroidPermissionChecker&) = delete;

  // Requests the permission unless it is granted already, in which case the decision is taken at
  // once. The answer arrives later, through the handlers below.
  void AskAndroidPermission(const std::string& permissionType);
  // Shows the rationale dialog while the permission is missing; once it is granted, removes the
  // dialog holder with every dialog on it.
  void RationaleAndroidPermission(const std::string& permissionType);
  void ExitPermissionNotGranted();
  bool SimplyCheckPermisison(const std::string& permissionName);

  bool DecisionTaken() const { return decisionTaken; }
  void set_DecisionTaken(bool value) { decisionTaken = value; }
  // Nothing once the holder has been destroyed; no new one is made.
  const ObjectRef& dialogHolder() const { return dialog; }

 private:
  using Handler = void (AndroidPermissionChecker::*)(const std::string&);

  void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
  void PermissionCallbacks_PermissionDenied(const std::string& permissionName);
  void PermissionCallbacks_PermissionDeniedAndDontAskAgain(const std::string& permissionName);
  std::function<void(const std::string&)> Bind(Handler handler) const;
  template <typename Dialog>
  void AttachDialog();

  Engine& engine_;
  ObjectRef dialog;
  bool decisionTaken = false;
  // Expires with the checker; the answer handlers hold it weakly.
  std::shared_ptr<AndroidPermissionChecker*> lifetime_;
};

}  // namespace sitewalk
