#pragma once

#include <string>
#include <utility>
#include <variant>

// Why an operation produced nothing. `kind` is for code that must react
// differently (an alert that says why, an exit status); `message` is one line
// for people and reaches them unchanged.
struct Error {
  enum class Kind {
    cannotOpen,    // the file or folder is missing, unreadable, or not a regular file
    invalidData,   // the content is not what it should be (not a photo, corrupt, truncated)
    tooLarge,      // accepted in form but beyond what we are willing to hold
    unsupported,   // well-formed, but uses something we do not handle
    writeFailed,   // nothing was stored (read-only, full disk)
    notConfigured,
    transport,
    timedOut,
    serverError,
    internal,
  };
  Kind kind;
  std::string message;
};

// Either a value or the Error that kept it from being made. Loaders and other
// calls that can fail return this instead of throwing or filling an
// out-parameter; `create()`-style functions fail early with the whole reason.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}      // NOLINT: implicit on purpose
  Result(Error error) : state_(std::move(error)) {}  // NOLINT

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<T>(state_); }
  T& value() & { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

// For operations that yield nothing but can fail.
struct Done {};
using Status = Result<Done>;
