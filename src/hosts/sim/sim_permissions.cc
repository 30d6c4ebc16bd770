/*
 * Plays a user answering permission prompts on simulated time. RequestUserPermission picks the
 * answer and queues it with a due time; DeliverDue later takes out what is due and hands it to
 * Answer, which updates the permission's state and calls the matching handler. A permission
 * therefore changes state on delivery, not on request.
 */
#include "hosts/sim/sim_permissions.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"

namespace sitewalk {

SimPermissions::SimPermissions(const SimClock& clock, SimPermissionConfig config)
    : clock_(clock), config_(config) {}

// Makes the entry on first mention, starting from alreadyGranted. The map keeps the returned
// reference valid while other permissions are added.
SimPermissions::PermissionState& SimPermissions::StateOf(std::string_view permission) {
  auto found = states_.find(permission);
  if (found == states_.end()) {
    PermissionState fresh;
    fresh.granted = config_.alreadyGranted;
    found = states_.emplace(std::string(permission), fresh).first;
  }
  return found->second;
}

bool SimPermissions::HasUserAuthorizedPermission(std::string_view permission) {
  return StateOf(permission).granted;
}

void SimPermissions::RequestUserPermission(std::string_view permission,
                                           std::shared_ptr<PermissionCallbacks> callbacks) {
  PermissionState& state = StateOf(permission);
  PendingAnswer pending;
  pending.dueAt = clock_.now;
  pending.order = nextOrder_++;
  pending.permission = std::string(permission);
  pending.callbacks = std::move(callbacks);

  // Without a prompt the system answers from what it knows, at once.
  bool prompted = !state.granted && !state.deniedForever;
  requests_.push_back({pending.permission, clock_.now, prompted});
  if (state.granted) {
    pending.answer = PermissionAnswer::kGrant;
  } else if (state.deniedForever) {
    pending.answer = PermissionAnswer::kDenyForever;
  } else {
    // Prompts are counted when shown, so a second request made while the first is still open
    // already gets secondAnswer. With the default delay, a request at 5 s is due at 7 s.
    pending.answer = state.prompts == 0 ? config_.answer : config_.secondAnswer;
    pending.dueAt += config_.answerAfterSeconds;
    ++state.prompts;
    // The prompt stays counted and the request recorded, but nothing is queued, so no handler is
    // called for it.
    if (pending.answer == PermissionAnswer::kNever) return;
  }
  pending_.push_back(std::move(pending));
}

void SimPermissions::DeliverDue() {
  if (pending_.empty()) return;
  // Due answers are moved out first because a handler may make a new request, which appends to
  // pending_ and could invalidate iterators into it.
  std::vector<PendingAnswer> due;
  auto firstLater = std::stable_partition(
      pending_.begin(), pending_.end(),
      [now = clock_.now](const PendingAnswer& pending) { return pending.dueAt <= now; });
  std::move(pending_.begin(), firstLater, std::back_inserter(due));
  pending_.erase(pending_.begin(), firstLater);
  // The order number settles equal due times, which std::sort alone would leave in unspecified
  // order.
  std::sort(due.begin(), due.end(), [](const PendingAnswer& a, const PendingAnswer& b) {
    return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
  });
  for (const PendingAnswer& pending : due) Answer(pending);
}

void SimPermissions::Answer(const PendingAnswer& pending) {
  PermissionState& state = StateOf(pending.permission);
  // A prompt answered while an earlier answer changed the state follows that state.
  PermissionAnswer answer = pending.answer;
  // If a grant arrives at 3 s and a denial of the same permission was due at 4 s, the second
  // caller is told it is granted too.
  if (state.granted) {
    answer = PermissionAnswer::kGrant;
  } else if (state.deniedForever) {
    answer = PermissionAnswer::kDenyForever;
  }

  using Handler = std::function<void(const std::string&)> PermissionCallbacks::*;
  Handler handler = nullptr;
  switch (answer) {
    case PermissionAnswer::kGrant:
      // Set before the handler runs, so a check made inside it already sees the grant.
      state.granted = true;
      handler = &PermissionCallbacks::PermissionGranted;
      break;
    case PermissionAnswer::kDeny:
      handler = &PermissionCallbacks::PermissionDenied;
      break;
    case PermissionAnswer::kDenyForever:
      state.deniedForever = true;
      handler = &PermissionCallbacks::PermissionDeniedAndDontAskAgain;
      break;
    case PermissionAnswer::kNever:
      return;
  }
  // The state change above holds even when there is no handler to tell.
  if (!pending.callbacks || !((*pending.callbacks).*handler)) return;
  // A handler that throws is reported like any app exception; the other answers still arrive.
  try {
    ((*pending.callbacks).*handler)(pending.permission);
  } catch (...) {
    EngineLogger()->LogException(std::current_exception(), nullptr);
  }
}

}  // namespace sitewalk
