#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/permissions.h"

namespace sitewalk {

class PageBridge;

// How the browser answered a permission request.
enum class PermissionOutcome { kGranted, kDenied, kDeniedForever };

// Runtime permissions of the browser. A request goes to the page, which makes the browser ask;
// the page's answer is held until DeliverAnswers, which the host calls at the start of a frame, so
// that handlers run between frames and never inside the request.
class WebPermissions : public PermissionService {
 public:
  explicit WebPermissions(PageBridge& bridge) : bridge_(bridge) {}

  bool HasUserAuthorizedPermission(std::string_view permission) override;
  void RequestUserPermission(std::string_view permission,
                             std::shared_ptr<PermissionCallbacks> callbacks) override;

  // The page's answer to a request. An id that names no open request (answered already, or never
  // made) is ignored.
  void Answer(int requestId, PermissionOutcome outcome);
  // Calls the handlers of the answers received, in the order they came; requests made by those
  // handlers are answered at a later delivery.
  void DeliverAnswers();

 private:
  struct OpenRequest {
    std::string permission;
    std::shared_ptr<PermissionCallbacks> callbacks;
  };
  struct ReceivedAnswer {
    OpenRequest request;
    PermissionOutcome outcome;
  };

  PageBridge& bridge_;
  std::map<int, OpenRequest> open_;
  std::vector<ReceivedAnswer> received_;
  int nextId_ = 1;
};

}  // namespace sitewalk
