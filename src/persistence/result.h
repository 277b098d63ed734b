// A value or the reason there is none: what the readers of outside bytes hand back, so that a
// damaged file or value is a checked error and never a default that looks like data.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace persistence {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}  // NOLINT: implicit, so `return value;` reads well
  Result(Error error) : state_(std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Checked access: asking for the value of a failed result throws std::logic_error with its
  // reason.
  const T& value() const& {
    if (!ok()) Fail();
    return std::get<0>(state_);
  }
  T& value() & {
    if (!ok()) Fail();
    return std::get<0>(state_);
  }
  T&& value() && {
    if (!ok()) Fail();
    return std::get<0>(std::move(state_));
  }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }

  // Empty when ok().
  const std::string& error() const {
    static const std::string kNone;
    return ok() ? kNone : std::get<1>(state_).message;
  }

 private:
  [[noreturn]] void Fail() const { throw std::logic_error("value of a failed result: " + error()); }
  std::variant<T, Error> state_;
};

// Success or the reason of a failure, for operations that produce nothing.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : failed_(true), message_(std::move(error.message)) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return message_; }

 private:
  bool failed_ = false;
  std::string message_;
};

using Status = Result<void>;

// The engine's file routines give the reason of a failure, empty for success.
inline Status StatusOf(std::string failure) {
  if (failure.empty()) return {};
  return Error{std::move(failure)};
}

}  // namespace persistence
