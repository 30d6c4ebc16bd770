#include "engine/routine.h"

#include "engine/engine.h"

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
  // The body may start another routine on the same component, which can move this object.
  std::coroutine_handle<promise_type> handle = handle_;
  handle.resume();
  if (handle.promise().exception) {
    std::exception_ptr exception = handle.promise().exception;
    handle.promise().exception = nullptr;
    std::rethrow_exception(exception);
  }
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
  handle.promise().resumeAt = Engine::Current().time() + static_cast<double>(seconds);
}

}  // namespace sitewalk
