#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sitewalk {

// The answer handlers of one permission request; each gets the permission name. A handler left
// empty is not called.
struct PermissionCallbacks {
  std::function<void(const std::string&)> PermissionGranted;
  std::function<void(const std::string&)> PermissionDenied;
  std::function<void(const std::string&)> PermissionDeniedAndDontAskAgain;
};

// The device's runtime permissions.
class PermissionService {
 public:
  virtual ~PermissionService() = default;
  virtual bool HasUserAuthorizedPermission(std::string_view permission) = 0;
  // Returns at once. One of the handlers is called later, on the main thread between frames, and
  // never inside this call.
  virtual void RequestUserPermission(std::string_view permission,
                                     std::shared_ptr<PermissionCallbacks> callbacks) = 0;
};

}  // namespace sitewalk
