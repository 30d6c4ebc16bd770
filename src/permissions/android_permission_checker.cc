/*
 * Takes the user through a permission request, with dialogs for refusals. AskAndroidPermission
 * checks the host first and otherwise registers three bound handlers; whichever runs marks the
 * decision as taken, and the refusal handlers can also attach a dialog to the holder object made
 * in the constructor. The handlers reach the checker through a weak reference, so a late answer
 * does not touch a destroyed one.
 */
#include "permissions/android_permission_checker.h"

#include "engine/engine.h"
#include "permissions/exit_android_dialog.h"
#include "permissions/permissions_rationale_android_dialog.h"
#include "platform/host.h"
#include "platform/permissions.h"

namespace sitewalk {
namespace {

// Nothing looks the holder up by name; the name only makes it recognisable among the objects.
constexpr std::string_view kDialogHolderName = "Permission dialogs";

}  // namespace

AndroidPermissionChecker::AndroidPermissionChecker()
    : engine_(Engine::Current()), lifetime_(std::make_shared<AndroidPermissionChecker*>(this)) {
  mLogger = CreateTaggedLogger();
  mLogger->Log(kTAG, "Start");
  dialog = engine_.CreateObject(std::string(kDialogHolderName));
}

// A holder that has gone (destroyed, or with its scene) takes no more dialogs.
template <typename Dialog>
void AndroidPermissionChecker::AttachDialog() {
  if (SceneObject* holder = dialog.get()) holder->AddComponent<Dialog>();
}

void AndroidPermissionChecker::AskAndroidPermission(const std::string& permissionType) {
  mLogger->Log(kTAG, "asking permission");
  PermissionService& permissions = engine_.host().permissions();
  if (permissions.HasUserAuthorizedPermission(permissionType)) {
    // No callback runs on this path, so the flag is set here for callers that wait on
    // DecisionTaken.
    decisionTaken = true;
    mLogger->Log(kTAG, "Permission already granted");
    return;
  }
  // Cleared before the request goes out, so that an answer arriving during the call is not wiped
  // afterwards.
  decisionTaken = false;
  auto callbacks = std::make_shared<PermissionCallbacks>();
  callbacks->PermissionDenied =
      Bind(&AndroidPermissionChecker::PermissionCallbacks_PermissionDenied);
  callbacks->PermissionGranted =
      Bind(&AndroidPermissionChecker::PermissionCallbacks_PermissionGranted);
  callbacks->PermissionDeniedAndDontAskAgain =
      Bind(&AndroidPermissionChecker::PermissionCallbacks_PermissionDeniedAndDontAskAgain);
  permissions.RequestUserPermission(permissionType, std::move(callbacks));
}

void AndroidPermissionChecker::RationaleAndroidPermission(const std::string& permissionType) {
  if (!engine_.host().permissions().HasUserAuthorizedPermission(permissionType)) {
    AttachDialog<PermissionsRationaleAndroidDialog>();
    return;
  }
  // Removing the holder is final for this checker: later AttachDialog calls find no object and
  // show nothing.
  if (SceneObject* holder = dialog.get()) engine_.Destroy(*holder);
}

void AndroidPermissionChecker::ExitPermissionNotGranted() {
  AttachDialog<ExitAndroidDialog>();
}

bool AndroidPermissionChecker::SimplyCheckPermisison(const std::string& permissionName) {
  return engine_.host().permissions().HasUserAuthorizedPermission(permissionName);
}

void AndroidPermissionChecker::PermissionCallbacks_PermissionGranted(
    const std::string& permissionName) {
  decisionTaken = true;
  mLogger->Log(kTAG, permissionName + " PermissionCallbacks_PermissionGranted");
}

void AndroidPermissionChecker::PermissionCallbacks_PermissionDenied(
    const std::string& permissionName) {
  decisionTaken = true;
  mLogger->Log(kTAG, permissionName + " PermissionCallbacks_PermissionDenied");
  // This asks the host again instead of relying on the answer, so a permission granted in the
  // meantime removes the holder and no rationale is shown.
  RationaleAndroidPermission(permissionName);
}

void AndroidPermissionChecker::PermissionCallbacks_PermissionDeniedAndDontAskAgain(
    const std::string& permissionName) {
  // Taken means answered, not granted; SimplyCheckPermisison tells whether the permission is held.
  decisionTaken = true;
  mLogger->Log(kTAG, permissionName + " PermissionDeniedAndDontAskAgain--QUIT");
  AttachDialog<ExitAndroidDialog>();
}

// Wraps a member handler as a plain callback. The lambda holds a weak copy of lifetime_, which the
// checker owns, so once the checker has gone lock() gives null and the answer is dropped;
// capturing this directly would leave a dangling pointer.
std::function<void(const std::string&)> AndroidPermissionChecker::Bind(Handler handler) const {
  return [lifetime = std::weak_ptr<AndroidPermissionChecker*>(lifetime_),
          handler](const std::string& permissionName) {
    if (auto self = lifetime.lock()) ((*self)->*handler)(permissionName);
  };
}

}  // namespace sitewalk
