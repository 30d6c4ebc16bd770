#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/permissions.h"
#include "test_device.h"

namespace sitewalk::testing {

enum class Answer { kGranted, kDenied, kDeniedForever };

// Permissions answered by the test itself, in any order and at any moment.
class ManualPermissions : public PermissionService {
 public:
  struct Request {
    std::string permission;
    std::shared_ptr<PermissionCallbacks> callbacks;
  };

  bool HasUserAuthorizedPermission(std::string_view permission) override {
    return granted.count(std::string(permission)) > 0;
  }
  void RequestUserPermission(std::string_view permission,
                             std::shared_ptr<PermissionCallbacks> callbacks) override {
    requests.push_back({std::string(permission), std::move(callbacks)});
  }

  // Calls the handler of request `index` for `answer`; a grant is recorded first.
  void AnswerRequest(size_t index, Answer answer) {
    const Request& request = requests.at(index);
    switch (answer) {
      case Answer::kGranted:
        granted.insert(request.permission);
        request.callbacks->PermissionGranted(request.permission);
        break;
      case Answer::kDenied:
        request.callbacks->PermissionDenied(request.permission);
        break;
      case Answer::kDeniedForever:
        request.callbacks->PermissionDeniedAndDontAskAgain(request.permission);
        break;
    }
  }

  std::set<std::string> granted;
  std::vector<Request> requests;
};

// The scene tests' device with permissions the test answers by hand.
class ManualPermissionHost : public TestDevice {
 public:
  // The device keeps a pointer to `manual`, which it first uses once it runs.
  ManualPermissionHost() : TestDevice(SceneTestConfig(), {.permissions = &manual}) {}

  ManualPermissions manual;
};

}  // namespace sitewalk::testing
