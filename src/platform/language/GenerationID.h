#pragma once

#include <string>

// Identifies one generated content; two contents from the same generation
// share it. A default-constructed identifier is new and unique.
class GenerationID {
 public:
  GenerationID();
  explicit GenerationID(std::string value) : value_(std::move(value)) {}

  const std::string& value() const { return value_; }
  friend bool operator==(const GenerationID&, const GenerationID&) = default;

 private:
  std::string value_;
};
