#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GenerationError.h"
#include "GenerationID.h"

// The structured output of a language model: a JSON-like value tree whose
// objects keep their properties in order. An immutable value; safe to share
// between threads.
class GeneratedContent {
 public:
  enum class Kind { null, boolean, number, text, array, structure };
  using Property = std::pair<std::string, GeneratedContent>;

  GeneratedContent() = default;  // null
  static GeneratedContent fromText(std::string text);
  static GeneratedContent fromNumber(double number);
  static GeneratedContent fromBoolean(bool value);
  static GeneratedContent fromElements(std::vector<GeneratedContent> elements);
  static GeneratedContent fromProperties(const std::vector<Property>& properties,
                                         std::optional<GenerationID> id = std::nullopt);
  // Parses a JSON text; none when it is not JSON or nests deeper than
  // kMaximumJsonDepth.
  static std::optional<GeneratedContent> fromJSON(std::string_view json);

  Kind kind() const { return kind_; }
  const std::optional<GenerationID>& id() const { return id_; }

  // The value of a scalar of that kind, else none.
  std::optional<std::string> text() const;
  std::optional<double> number() const;
  std::optional<bool> boolean() const;
  // The elements of an array, else none.
  std::optional<std::vector<GeneratedContent>> elements() const;
  // The properties in order, for a structure; none for any other kind.
  std::optional<std::vector<Property>> properties() const;
  // The value of one property, or nullptr when there is none (or this is no
  // structure).
  const GeneratedContent* property(std::string_view name) const;
  // A property's value as text; an error when it is missing or not text.
  GenerationResult<std::string> value(std::string_view forProperty) const;

  // Compact JSON text of the value.
  std::string jsonString() const;

  friend bool operator==(const GeneratedContent& a, const GeneratedContent& b);

 private:
  Kind kind_ = Kind::null;
  bool boolean_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<std::string> names_;         // structure: property names
  std::vector<GeneratedContent> values_;   // structure values or array elements
  std::optional<GenerationID> id_;
};
