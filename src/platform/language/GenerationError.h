#pragma once

#include <string>
#include <utility>
#include <variant>

// Why a language-model call produced nothing usable. The message is for
// people (the CLI prints it); it never holds the API key.
struct GenerationError {
  enum class Kind {
    notConfigured,    // no server address is set
    transport,        // could not connect, or the connection broke
    timedOut,         // no complete answer within the time allowed
    serverError,      // the server answered with an HTTP error
    invalidResponse,  // the answer is not what the schema asks for
    decodingFailure,  // the content does not convert to the requested type
  };
  Kind kind;
  std::string message;
};

// Either a value or the reason there is none; the language module's calls
// return this instead of throwing.
template <typename T>
class GenerationResult {
 public:
  GenerationResult(T value) : state_(std::move(value)) {}  // NOLINT: implicit on purpose
  GenerationResult(GenerationError error) : state_(std::move(error)) {}  // NOLINT

  bool hasValue() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return hasValue(); }
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const GenerationError& error() const { return std::get<GenerationError>(state_); }

 private:
  std::variant<T, GenerationError> state_;
};
