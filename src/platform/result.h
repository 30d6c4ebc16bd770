#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace sitewalk {

// Success, or a failure with a message that says what went wrong and where, ready to print as one
// line. Failure is a state of its own: Error("") is a failure with an empty message.
class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // The message of a failure; empty for success.
  const std::string& error() const { return error_; }

 private:
  explicit Status(std::string message) : failed_(true), error_(std::move(message)) {}
  bool failed_ = false;
  std::string error_;
};

// The outcome of reading outside input (a file, the settings store, the command line): a value, or
// a failure with a message.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit, as for a return value
  // A failed status passes its failure on; a successful one carries no value to hold, so it is a
  // logic error (std::logic_error).
  Result(Status failure)  // NOLINT: implicit, so that a function can return a failure as it comes
      : status_(std::move(failure)) {
    if (status_.ok()) throw std::logic_error("a result made from a successful status");
  }
  static Result Error(std::string message) { return Result(Status::Error(std::move(message))); }

  bool ok() const { return status_.ok(); }
  explicit operator bool() const { return ok(); }
  // The value; reading it from a failure is a logic error (std::logic_error with the message).
  const T& value() const& { return Checked(*this); }
  T& value() & { return Checked(*this); }
  T&& value() && { return std::move(Checked(*this)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  // The message of a failure; empty for success.
  const std::string& error() const { return status_.error(); }
  const Status& status() const { return status_; }

 private:
  template <typename Self>
  static auto& Checked(Self& self) {
    if (!self.value_) throw std::logic_error("the value of a failed result: " + self.error());
    return *self.value_;
  }

  std::optional<T> value_;
  Status status_;
};

}  // namespace sitewalk
