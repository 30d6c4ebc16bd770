/*
 * Owns a coroutine frame through its handle, steps it and carries its exceptions out to the
 * caller. A timed wait only writes a due time, in engine seconds, into the promise.
 */
#include "platform/routine.h"

#include "platform/engine.h"

namespace sitewalk {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::Resume() {
  if (done()) return;
  handle_.resume();
  if (handle_.promise().exception) {
    std::exception_ptr exception = handle_.promise().exception;
    // Cleared before the rethrow, so the frame no longer holds an exception already reported.
    handle_.promise().exception = nullptr;
    std::rethrow_exception(exception);
  }
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
  handle.promise().resumeAt = Engine::Current().time() + static_cast<double>(seconds);
}

}  // namespace sitewalk
