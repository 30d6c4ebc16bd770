/*
 * Carries permission requests to the page and the answers back to their callbacks. A request waits
 * in open_ under its id until Answer moves it to received_; DeliverAnswers then empties received_
 * and runs the matching handlers.
 */
#include "hosts/web/web_permissions.h"

#include <utility>

#include "hosts/web/page_bridge.h"

namespace sitewalk {
namespace {

// The handler of each outcome, in the order of PermissionOutcome.
using Handler = std::function<void(const std::string&)> PermissionCallbacks::*;
constexpr Handler kHandlers[] = {
    &PermissionCallbacks::PermissionGranted,
    &PermissionCallbacks::PermissionDenied,
    &PermissionCallbacks::PermissionDeniedAndDontAskAgain,
};

}  // namespace

bool WebPermissions::HasUserAuthorizedPermission(std::string_view permission) {
  return bridge_.PermissionGranted(std::string(permission));
}

void WebPermissions::RequestUserPermission(std::string_view permission,
                                           std::shared_ptr<PermissionCallbacks> callbacks) {
  const int id = nextId_++;
  // Recorded before the page is told, so an answer given during the bridge call still finds its
  // id.
  open_[id] = {std::string(permission), std::move(callbacks)};
  bridge_.RequestPermission(std::string(permission), id);
}

void WebPermissions::Answer(int requestId, PermissionOutcome outcome) {
  auto found = open_.find(requestId);
  if (found == open_.end()) return;
  received_.push_back({std::move(found->second), outcome});
  open_.erase(found);
}

void WebPermissions::DeliverAnswers() {
  if (received_.empty()) return;
  // The batch is taken out first because a handler may make a request whose answer is pushed to
  // received_ at once, which could invalidate a loop running over it.
  std::vector<ReceivedAnswer> answers = std::move(received_);
  received_.clear();
  for (const ReceivedAnswer& answer : answers) {
    const PermissionCallbacks* callbacks = answer.request.callbacks.get();
    if (!callbacks) continue;
    const auto& handler = callbacks->*kHandlers[static_cast<int>(answer.outcome)];
    // An unset handler is skipped, since calling an empty std::function throws.
    if (handler) handler(answer.request.permission);
  }
}

}  // namespace sitewalk
