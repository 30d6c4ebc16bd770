#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/sim/sim_clock.h"
#include "platform/permissions.h"

namespace sitewalk {

// How the simulated user answers a system permission prompt. kNever leaves the prompt unanswered.
enum class PermissionAnswer { kGrant, kDeny, kDenyForever, kNever };

// The script of the simulated user. It applies to every permission the app asks for, each counted
// on its own.
struct SimPermissionConfig {
  bool alreadyGranted = false;
  PermissionAnswer answer = PermissionAnswer::kGrant;        // to the first prompt
  double answerAfterSeconds = 2;                             // from the request to the answer
  PermissionAnswer secondAnswer = PermissionAnswer::kGrant;  // to every later prompt
};

// Runtime permissions of the simulated device. A request only schedules its answer; DeliverDue,
// which the device calls on the main thread at the start of each frame, calls the handlers whose
// answer has fallen due. A request for a permission that is already granted, or that was denied
// for good, gets its answer without a prompt at the next delivery.
class SimPermissions : public PermissionService {
 public:
  struct Request {
    std::string permission;
    double time = 0;        // simulated clock at the request
    bool prompted = false;  // whether the user was shown a prompt
  };

  explicit SimPermissions(const SimClock& clock, SimPermissionConfig config = {});

  bool HasUserAuthorizedPermission(std::string_view permission) override;
  void RequestUserPermission(std::string_view permission,
                             std::shared_ptr<PermissionCallbacks> callbacks) override;

  // Calls the handlers of every answer due by now, in the order of their due times (requests of
  // the same time in the order they were made). Requests made by those handlers wait for the next
  // delivery.
  void DeliverDue();

  const std::vector<Request>& requests() const { return requests_; }
  // Answers scheduled and not delivered yet (unanswered prompts not counted).
  size_t pendingAnswers() const { return pending_.size(); }

 private:
  struct PermissionState {
    bool granted = false;
    bool deniedForever = false;
    int prompts = 0;
  };
  struct PendingAnswer {
    double dueAt = 0;
    uint64_t order = 0;
    std::string permission;
    PermissionAnswer answer = PermissionAnswer::kGrant;
    std::shared_ptr<PermissionCallbacks> callbacks;
  };

  PermissionState& StateOf(std::string_view permission);
  void Answer(const PendingAnswer& pending);

  const SimClock& clock_;
  SimPermissionConfig config_;
  std::map<std::string, PermissionState, std::less<>> states_;
  std::vector<PendingAnswer> pending_;
  std::vector<Request> requests_;
  uint64_t nextOrder_ = 0;
};

}  // namespace sitewalk
