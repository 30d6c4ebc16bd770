#pragma once

// The only header that includes <coroutine>, so that one shim can stand in for it on hosts whose
// standard library lacks it.
#include <coroutine>
#include <exception>

namespace sitewalk {

// A waiting routine: a coroutine owned by a component. It is started with
// Component::StartRoutine, runs its first pass at once, and after each `co_await WaitForSeconds{s}`
// resumes on the first frame at which the clock has reached the end of the wait.
class Routine {
 public:
  struct promise_type {
    double resumeAt = 0;
    std::exception_ptr exception;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool done() const { return !handle_ || handle_.done(); }
  double resumeAt() const { return handle_.promise().resumeAt; }
  // Runs the routine up to its next wait or its end; rethrows what escaped from its body.
  void Resume();

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

// A timed wait in seconds of the engine clock. The same object may be awaited again: each await
// waits its full length from the moment it starts.
struct WaitForSeconds {
  float seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const;
  void await_resume() const noexcept {}
};

}  // namespace sitewalk
