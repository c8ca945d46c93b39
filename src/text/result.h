// The one error shape of `korvel passes`: a value, or the message that says
// why there is none. Messages are one line without the program's name; the
// command line adds the name and decides the exit status.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace korvel::passes {

// What went wrong, for one line on standard error.
struct Failure {
  std::string message;
};

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}                      // NOLINT: a value converts
  Result(Failure failure) : message_(std::move(failure.message)) {}  // NOLINT: so does a failure

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Empty when there is a value.
  const std::string& message() const { return message_; }

 private:
  std::optional<T> value_;
  std::string message_;
};

// Done, or the message why not.
struct Done {};
using Status = Result<Done>;

// Where the notes of a run go (warnings and remarks, one line each, without
// the program's name).
using NoteSink = std::function<void(const std::string&)>;

}  // namespace korvel::passes
